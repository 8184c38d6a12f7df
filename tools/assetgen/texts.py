"""Captions drawn into the localized images, per language."""

LANGS = ("en", "kr")

CAPTIONS = {
    "bt_classic": ("CLASSIC", "클래식"),
    "bt_action": ("ACTION", "액션"),
    "bt_hexa": ("HEXA", "헥사"),
    "bt_burster": ("BRICKS", "벽돌깨기"),
    "bt_1010": ("1010", "1010"),
    "bt_more": ("MORE GAMES", "더 많은 게임"),
    "bt_ranking": ("RANKING", "랭킹"),
    "bt_achieve": ("ACHIEVEMENTS", "업적"),
    "bt_option": ("OPTIONS", "설정"),
    "bt_help": ("HELP", "도움말"),
    "bt_done": ("DONE", "완료"),
    "bt_controls": ("CONTROLS", "조작 설정"),
    "bt_defaults": ("DEFAULTS", "기본값"),
    "game_pause_resume": ("RESUME", "계속하기"),
    "game_pause_newgame": ("NEW GAME", "새 게임"),
    "game_pause_quit": ("QUIT", "그만하기"),
    "game_result_ranking": ("RANKING", "랭킹"),
    "game_result_retry": ("RETRY", "다시 하기"),
    "game_result_home": ("HOME", "홈으로"),
    "game_result_achievement": ("ACHIEVEMENTS", "업적"),
    "game_result_next": ("NEXT STAGE", "다음 스테이지"),
    "game_result_quit": ("QUIT", "그만하기"),
    "option_1": ("MUSIC", "배경 음악"),
    "option_2": ("EFFECTS", "효과음"),
    "option_3": ("GHOST PIECE", "착지 위치 표시"),
    "option_4": ("GESTURES", "제스처 조작"),
    "switch_on": ("ON", "켜짐"),
    "switch_off": ("OFF", "꺼짐"),
    "game_all_sub": ("FIVE PUZZLE GAMES", "다섯 가지 퍼즐 게임"),
    "save_failed": ("RECORDS COULD NOT BE SAVED", "기록을 저장하지 못했습니다"),
    "save_failed_sub": ("Check the free space. The game goes on.", "저장 공간을 확인해 주세요. 게임은 계속됩니다."),
    "save_failed_locked_sub": ("The data folder cannot be written. The game goes on.",
                               "데이터 폴더에 쓸 수 없습니다. 게임은 계속됩니다."),
    "save_failed_error_sub": ("The disk reported an error. The game goes on.",
                              "디스크 오류가 났습니다. 게임은 계속됩니다."),
    "read_failed": ("RECORDS COULD NOT BE READ", "기록을 읽지 못했습니다"),
    "read_failed_sub": ("The saved file is kept as it is. The game goes on.",
                        "저장된 파일은 그대로 둡니다. 게임은 계속됩니다."),
}

HELP = {
    "en": [
        ("CLASSIC", "Blocks of one to three cells fall on the board. Fill a row to clear it. "
                    "A single cell falls on through the stack into the hole below it. "
                    "HOLD keeps a block for later. Clear the lines of a level to move on; "
                    "grey rows rise from below."),
        ("ACTION", "100 timed stages. Clear 10 lines before the bar runs out. "
                   "The more time is left, the more stars."),
        ("HEXA", "Columns of three fall. Tap to cycle their colours. Three or more of one "
                 "colour in a line vanish, and chains score more."),
        ("BRICKS", "Drag the paddle, tap to launch. Break every brick; catch the items that fall. "
                   "The mouse moves the paddle too; a click launches."),
        ("1010", "Drag pieces onto the grid. Full rows and columns clear. "
                 "The game ends when no piece fits."),
        ("CONTROLS", "Tap the board: rotate.  Drag: move.  Flick down: drop.  Tap HOLD: keep the block.  "
                     "The keys and the brick breaker's items are on the next pages."),
    ],
    "kr": [
        ("클래식", "한 칸에서 세 칸짜리 블록이 떨어집니다. 가로줄을 채우면 사라집니다. "
                "한 칸짜리 블록은 쌓인 블록을 뚫고 아래 빈칸까지 떨어집니다. "
                "HOLD로 블록을 보관했다가 나중에 쓸 수 있습니다. "
                "레벨의 줄을 모두 지우면 다음 레벨로! 아래에서 회색 줄이 올라옵니다."),
        ("액션", "제한 시간이 있는 100개의 스테이지. 시간이 다 되기 전에 10줄을 지우세요. "
               "남은 시간이 많을수록 별이 많아집니다."),
        ("헥사", "세 칸 기둥이 떨어집니다. 탭하면 색이 바뀝니다. 같은 색 세 개 이상이 "
               "한 줄이 되면 사라지고, 연쇄는 점수가 더 높습니다."),
        ("벽돌깨기", "판을 끌어 움직이고 탭해서 공을 쏘세요. 모든 벽돌을 깨고 떨어지는 아이템을 받으세요. "
                 "마우스로도 판을 움직이고, 클릭하면 발사합니다."),
        ("1010", "조각을 격자 위로 끌어 놓으세요. 가로줄과 세로줄이 채워지면 사라집니다. "
                 "놓을 곳이 없으면 게임이 끝납니다."),
        ("조작", "보드 탭: 회전.  끌기: 이동.  아래로 튕기기: 떨어뜨리기.  HOLD 탭: 블록 보관.  "
                "키와 벽돌깨기 아이템은 다음 쪽에 있습니다."),
    ],
}


def caption(key, lang):
    en, kr = CAPTIONS[key]
    return kr if lang == "kr" else en
