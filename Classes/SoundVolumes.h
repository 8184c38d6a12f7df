#pragma once
// The player's music and effects volumes, whole percents from 0 to 100 (100 until changed), kept
// in the settings store beside the music and effects switches, which stay as they are: a switch
// silences, the volume sets how loud it plays when on. apply() hands both to the audio engine;
// every screen's base layer calls it, so a volume holds from the first screen on.
class SoundVolumes {
public:
    static constexpr const char* kMusicKey = "USER_DEF_BG_MUSIC_VOLUME";
    static constexpr const char* kEffectsKey = "USER_DEF_EFFECT_SOUND_VOLUME";
    static constexpr int kStep = 10;  // what one press of − or + changes

    static int music();
    static int effects();
    // Clamped to 0..100, stored (flushed) and applied at once.
    static void setMusic(int percent);
    static void setEffects(int percent);
    static void apply();
};
