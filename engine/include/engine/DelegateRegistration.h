#pragma once
// A delegate's registration with a dispatcher, held as a member: it adds the delegate when it is
// made and removes it when it is destroyed, so no delegate stays registered past its holder.
// A holder registered only for a while keeps it in a std::optional (emplace when it starts
// listening, reset when it stops).
namespace engine {

class KeyDelegate;
class TouchDelegate;

// With the director's touch dispatcher.
class TouchRegistration {
public:
    TouchRegistration(TouchDelegate* delegate, int priority, bool swallows);
    ~TouchRegistration();
    TouchRegistration(const TouchRegistration&) = delete;
    TouchRegistration& operator=(const TouchRegistration&) = delete;

private:
    TouchDelegate* delegate_;
};

// With the key dispatcher; the delegate is asked before those registered earlier.
class KeyRegistration {
public:
    explicit KeyRegistration(KeyDelegate* delegate);
    ~KeyRegistration();
    KeyRegistration(const KeyRegistration&) = delete;
    KeyRegistration& operator=(const KeyRegistration&) = delete;

private:
    KeyDelegate* delegate_;
};

}  // namespace engine
