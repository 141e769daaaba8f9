// Persons: everyone who moves on the town map (the child, the father, trucks, abductors).
// A person travels from one 32x32 cell to the next in a straight line and decides only when
// it stands exactly on a cell; its figure is animated from the table in "Dat\PsnAni.dat".
#pragma once

#include <cstdint>

// Directions, used everywhere in the game code.
enum : uint8_t { DirRight = 0, DirLeft = 1, DirDown = 2, DirUp = 3 };

// Cell step of each direction (columns, rows).
extern const int8_t kDirStepX[4];
extern const int8_t kDirStepY[4];

// Turn tables, indexed by the current direction.
extern const uint8_t kTurnClockwise[4];         // right->down, left->up, down->left, up->right
extern const uint8_t kTurnCounterClockwise[4];  // right->up, left->down, down->right, up->left
extern const uint8_t kTurnReverse[4];           // right->left, left->right, down->up, up->down

// Person kinds.
enum : uint8_t {
  PersonChild = 0,
  PersonFather = 1,
  PersonTruck = 2,
  PersonAbductor = 3,
  PersonRemoved = 99,
};

// Animation states.
enum : int32_t { AnimStand = 0, AnimWalk = 1, AnimSlide = 2 };

// One animation of one direction: cells of the person sheet Tiles1 (32x32 each).
struct AnimEntry {
  uint8_t firstColumn = 0;
  uint8_t row = 0;
  uint8_t frameCount = 0;
  uint8_t frameHold = 0;
};

// The animation sets of "Dat\PsnAni.dat". Entry animState * 4 + direction of a set is the
// animation a person shows.
struct PersonAnimationTable {
  int32_t setCount = 0;
  int32_t* entryCounts = nullptr;  // setCount values
  AnimEntry** sets = nullptr;      // setCount arrays of entryCounts[i] entries
};
extern PersonAnimationTable PersonAnimations;

// Reads "Dat\PsnAni.dat" (start-up). A missing or short file leaves what did not arrive as
// zeros; a count beyond what a person can use is limited. Replaces an earlier table.
void LoadPersonAnimations();
void FreePersonAnimations();
// The entry of a set, or null when the set or the entry does not exist.
const AnimEntry* FindAnimEntry(int32_t set, int32_t entry);

class Person {
 public:
  Person() = default;
  virtual ~Person();
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Places the person on (column, row), facing `direction`, standing; abductors start hidden.
  void Init(int16_t index, uint8_t kind, uint8_t animSet, int32_t column, int32_t row, uint8_t direction);
  // One frame of play: animation, behaviour (child/father/truck/abductor), motion.
  void Update();
  // Draws the figure into VideoCanvas at its map position minus the view's scroll position.
  void Draw();
  // Sets a new target cell (current cell + (dx, dy), clamped into the map) if it may be
  // entered. Only while aligned.
  void MoveBy(int32_t dx, int32_t dy);
  void Walk(uint8_t direction);
  // Two cells straight on (the cell between is not looked at).
  void Slide(uint8_t direction);
  void Turn(uint8_t direction) { direction_ = direction; }
  void SetAnimState(int32_t state);
  void SetVisible(int32_t flag) { visible_ = flag; }
  void Remove() { kind_ = PersonRemoved; }
  void SetGhost() { ghost_ = 1; }
  void StartAccel();
  void StartDrug();
  // True for 15 seconds of the millisecond clock after the effect was started.
  bool AccelActive() const;
  bool DrugActive() const;
  // Pixels per frame for this kind, the speed option, the father's doubling and the ending.
  int32_t Step() const;

  uint8_t Kind() const { return kind_; }
  uint8_t AnimSet() const { return animSet_; }
  int16_t Index() const { return index_; }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t TargetX() const { return targetX_; }
  int32_t TargetY() const { return targetY_; }
  uint8_t Direction() const { return direction_; }
  int32_t AnimState() const { return animState_; }
  int32_t Visible() const { return visible_; }
  int32_t Ghost() const { return ghost_; }
  int16_t Frame() const { return frame_; }
  bool IsAligned() const { return x_ == targetX_ && y_ == targetY_; }
  // The cell that holds the top-left pixel.
  int32_t CellX() const { return x_ >> 5; }
  int32_t CellY() const { return y_ >> 5; }

 private:
  uint8_t kind_ = 0;
  uint8_t animSet_ = 0;
  int16_t index_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t targetX_ = 0;
  int32_t targetY_ = 0;
  uint8_t direction_ = 0;
  int32_t animState_ = 0;
  int32_t visible_ = 0;
  uint32_t accelStart_ = 0;
  uint32_t drugStart_ = 0;
  int32_t ghost_ = 0;
  int16_t frameTimer_ = 0;
  int16_t frame_ = 0;
};

// Index of the first person of `kind` in Stage.persons, or -1.
int16_t FindFirstPersonOfKind(uint8_t kind);
