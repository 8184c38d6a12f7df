/*
 * Turns one play into a grade and decides from the stored values which time and achievements
 * count, without keeping any state. The grade is worked out first, since the time rules take it as
 * input and a grade of 0 rules out a new time.
 */
#include "ActionGrading.h"

int ActionGrading::grade(bool cleared, float percentageLeft) {
    if (!cleared) return 0;
    // The limits are exclusive: exactly 66 gives 2 and exactly 33 gives 1.
    if (percentageLeft > 66.0f) return 3;
    if (percentageLeft > 33.0f) return 2;
    if (percentageLeft > 0.0f) return 1;
    return 0;
}

float ActionGrading::shownBestTime(int grade, float storedTime, float elapsed) {
    if (grade > 0 && (storedTime == 0.0f || storedTime > elapsed)) return elapsed;
    return storedTime;
}

bool ActionGrading::saveTime(int grade, float storedTime, float elapsed) {
    return grade > 0 && (storedTime == 0.0f || storedTime > elapsed);
}

std::vector<ActionGrading::Achievement> ActionGrading::achievements(const std::array<int, kStages>& grades) {
    int cleared = 0;
    int perfect = 0;
    for (int g : grades) {
        if (g != 0) ++cleared;
        if (g == 3) ++perfect;
    }
    std::vector<Achievement> out;
    if (cleared == kStages) out.push_back(Achievement::AllCleared);
    // Only exact counts match, so 11 perfect stages add nothing here, while 100 report both
    // AllCleared and Perfect100.
    switch (perfect) {
        case 10: out.push_back(Achievement::Perfect10); break;
        case 20: out.push_back(Achievement::Perfect20); break;
        case 40: out.push_back(Achievement::Perfect40); break;
        case 100: out.push_back(Achievement::Perfect100); break;
        default: break;
    }
    return out;
}
