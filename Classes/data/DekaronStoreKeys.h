#pragma once

#include <cstdio>
#include <string>

// The key-value store keys of the challenge modes. Per-mode keys take the mode
// (101..103), per-song keys the ZeroError song index (0..2) or the StarChallenge
// stage (0..9).
namespace dekaronkeys {

inline std::string withID(const char* pattern, int id) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, id);
    return key;
}

// Cycles and plays.
constexpr const char* kStartTime = "dekaron_start_time_%d";
constexpr const char* kHandSpeedNumber = "hand_speed_number";
constexpr const char* kHandSpeedBuy = "hand_speed_buy";
constexpr const char* kZeroErrorNumber = "zero_error_number_%d";
constexpr const char* kZeroErrorBuy = "zero_error_buy_%d";
constexpr const char* kZeroErrorPlayed = "played_number_102_%d";
constexpr const char* kRandZeroID = "rand_zero_id_%d";  // difficulty 1..3
constexpr const char* kRandZeroTotalScore = "rand_zero_total_score";
// Profile.
constexpr const char* kUserName = "user_name";
constexpr const char* kUserImageID = "user_image_id";
constexpr const char* kRoomNumber = "room_number_%d";
// Records and rewards.
constexpr const char* kChallengeScore = "challenge_score_%d";
constexpr const char* kReward = "dekaron_reward_%d";
constexpr const char* kRewardUnclaimed = "is_get_reward_%d";
constexpr const char* kHandSpeedScore = "hand_speed_score";
constexpr const char* kZeroErrorScore = "zero_error_score_%d";
constexpr const char* kZeroErrorStar = "zero_error_star_%d";
constexpr const char* kZeroErrorTotalStar = "zero_error_total_star";
constexpr const char* kStarChallengeScore = "star_challenge_score_%d";
constexpr const char* kStarChallengeStar = "star_challlenge_star_%d";  // three l, as stored
constexpr const char* kStarChallengeTotalStar = "star_challenge_total_star";
constexpr const char* kStarChallengeIndex = "star_challenge_index";
constexpr const char* kStarChallengeBoxID = "star_challenge_box_id";

}  // namespace dekaronkeys
