// The start values of the game's globals: each global defined with KYR_GLOBAL keeps a copy of the
// value its definition gives it, and restore_start_values puts every such value back.
#pragma once

// One global's start value, copied from the global when static initialisation builds this record,
// right after the global's own definition.
class Start_value {
 public:
  Start_value(const Start_value&) = delete;
  Start_value& operator=(const Start_value&) = delete;

  // Copies the start value back into the global.
  virtual void restore() const = 0;

 protected:
  Start_value();  // adds this record to the ones restore_start_values walks
  ~Start_value() = default;

 private:
  friend void restore_start_values();
  Start_value* next_ = nullptr;
};

template <class T>
class Start_value_of final : public Start_value {
 public:
  explicit Start_value_of(T& global) : global_(global), start_(global) {}
  void restore() const override { global_ = start_; }

 private:
  T& global_;
  const T start_;
};

// Defines the global `name` of `type` with the start value that follows, and its Start_value
// record: the definition is the one place of both.
#define KYR_GLOBAL(type, name, ...) \
  type name = __VA_ARGS__;          \
  static const Start_value_of<type> name##_start_value(name)

// Puts every global defined with KYR_GLOBAL back to its start value, in the order of definition.
void restore_start_values();
