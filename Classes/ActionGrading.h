#pragma once
// The rules of an Action stage result: the grade, which records it updates and which
// stage achievements it reports. Pure arithmetic; the Classic screen reads and writes
// the records and sends the reports.
#include <array>
#include <vector>

class ActionGrading {
public:
    static constexpr int kStages = 100;

    // Stars of one play: 0 when the stage was lost, else 3 above 66 % of the time left,
    // 2 above 33 %, 1 above 0.
    static int grade(bool cleared, float percentageLeft);

    // The best time the result shows: the stored one, or this play's time when this play
    // was graded and beats it (a stored 0 means no time yet).
    static float shownBestTime(int grade, float storedTime, float elapsed);
    // A grade is written only when it beats the stored one, so a loss never lowers it.
    static bool saveGrade(int storedGrade, int grade) { return storedGrade < grade; }
    // A time is written only for a graded play that beats the stored time (or the first).
    static bool saveTime(int grade, float storedTime, float elapsed);

    enum class Achievement { AllCleared, Perfect10, Perfect20, Perfect40, Perfect100 };
    // The achievements to report for the stored grades of stages 1 to 100 (index 0 is
    // stage 1): all stages cleared, and an exact perfect count of 10, 20, 40 or 100.
    static std::vector<Achievement> achievements(const std::array<int, kStages>& grades);
};
