/*
 * Ties a delegate's place in the touch or key dispatcher to the lifetime of a registration object:
 * the constructor adds the delegate, and the destructor hands the same pointer back to the
 * dispatcher to remove it.
 */
#include "engine/DelegateRegistration.h"

#include "engine/Director.h"
#include "engine/Keyboard.h"
#include "engine/TouchDispatcher.h"

namespace engine {

TouchRegistration::TouchRegistration(TouchDelegate* delegate, int priority, bool swallows)
    : delegate_(delegate) {
    Director::instance().getTouchDispatcher().addDelegate(delegate, priority, swallows);
}

TouchRegistration::~TouchRegistration() {
    Director::instance().getTouchDispatcher().removeDelegate(delegate_);
}

KeyRegistration::KeyRegistration(KeyDelegate* delegate) : delegate_(delegate) {
    KeyDispatcher::instance().addDelegate(delegate);
}

KeyRegistration::~KeyRegistration() { KeyDispatcher::instance().removeDelegate(delegate_); }

}  // namespace engine
