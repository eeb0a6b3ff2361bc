// The game library's one always-present unit, so it builds before any screen exists.
namespace game {
const char* versionString() { return "0.1"; }
}  // namespace game
