#include "JavaHostBridge.h"

#include <engine/Log.h>

#include <jni.h>

#include <cstring>
#include <vector>

namespace {

void* g_javaVM = nullptr;
char g_activityClassName[JavaHostBridge::kClassNameCapacity] = {};

// Standard UTF-8 to UTF-16. NewStringUTF expects the JVM's modified UTF-8 and misreads
// four-byte sequences and stray bytes, which can come from outside (a promotion link);
// malformed input becomes U+FFFD instead.
std::vector<jchar> toUtf16(const std::string& text) {
    std::vector<jchar> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            len = 0;  // continuation or invalid lead byte
        }
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool valid = true;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(cp));
        }
        i += len;
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::vector<jchar> units = toUtf16(text);
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// A Java exception left pending makes every later JNI call undefined: report and clear it.
bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::logError("%s: the host threw an exception", what);
    return true;
}

// The environment of the calling thread, attaching it when needed; null when that fails.
JNIEnv* attachedEnv(const char* caller, bool logFailures) {
    auto* vm = static_cast<JavaVM*>(g_javaVM);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || env == nullptr) {
        if (logFailures) engine::logError("%s: AttachCurrentThread() failed", caller);
        return nullptr;
    }
    return env;
}

// Finds the activity class and one of its methods; logs the rating call's failures the way
// the host's developers grep for them.
struct HostMethod {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    explicit operator bool() const { return method != nullptr; }
    ~HostMethod() {
        if (env && cls) env->DeleteLocalRef(cls);
    }
};

void findHostMethod(HostMethod& found, const char* caller, const char* name, const char* signature,
                    bool logFailures) {
    found.env = attachedEnv(caller, logFailures);
    if (!found.env) return;
    JNIEnv* env = found.env;
    found.cls = env->FindClass(g_activityClassName);
    if (found.cls == nullptr) {
        env->ExceptionClear();
        if (logFailures)
            engine::logError("Native registration unable to find class '%s'",
                             engine::printable(g_activityClassName).c_str());
        return;
    }
    found.method = env->GetMethodID(found.cls, name, signature);
    if (found.method == nullptr) {
        env->ExceptionClear();
        if (logFailures) engine::logError("Native registration unable to find GetMethodID '%s'  ", caller);
    }
}

// A bare instance of the activity class: no constructor runs, the host methods use static state.
jobject bareInstance(const HostMethod& found, const char* caller) {
    jobject object = found.env->AllocObject(found.cls);
    if (object == nullptr) clearException(found.env, caller);
    return object;
}

// Calls one host method on a bare instance: `call(env, host, method)` makes the call itself.
// False when the class or method is missing, no instance could be made or the host threw.
template <class Call>
bool callHost(const char* caller, const char* name, const char* signature, bool logFailures, Call call) {
    HostMethod found;
    findHostMethod(found, caller, name, signature, logFailures);
    if (!found) return false;
    jobject host = bareInstance(found, caller);
    if (!host) return false;
    const bool called = call(found.env, host, found.method);
    const bool threw = clearException(found.env, caller);
    found.env->DeleteLocalRef(host);
    return called && !threw;
}

}  // namespace

JavaHostBridge& JavaHostBridge::instance() {
    static JavaHostBridge bridge;
    return bridge;
}

void JavaHostBridge::attach(void* vm) {
    g_javaVM = vm;
    HostBridge::install(vm ? &instance() : nullptr);
}

void JavaHostBridge::setActivityClassName(const char* name) {
    std::memset(g_activityClassName, 0, sizeof g_activityClassName);
    if (name) std::strncpy(g_activityClassName, name, sizeof g_activityClassName - 1);
}

const char* JavaHostBridge::activityClassName() { return g_activityClassName; }

void JavaHostBridge::command(const std::string& command, const std::string& argument) {
    callHost("java_funcType2", "hostEventType2", "(Ljava/lang/String;Ljava/lang/String;)V", false,
             [&](JNIEnv* env, jobject host, jmethodID method) {
                 jstring jcommand = newJavaString(env, command);
                 jstring jargument = jcommand ? newJavaString(env, argument) : nullptr;
                 if (jargument) env->CallVoidMethod(host, method, jcommand, jargument);
                 if (jcommand) env->DeleteLocalRef(jcommand);
                 if (jargument) env->DeleteLocalRef(jargument);
                 return jargument != nullptr;
             });
}

bool JavaHostBridge::networkAvailable() {
    bool online = false;
    const bool asked = callHost("java_getNetworkStatus", "hostGetNetworkStatus", "()Z", false,
                                [&](JNIEnv* env, jobject host, jmethodID method) {
                                    online = env->CallBooleanMethod(host, method) == JNI_TRUE;
                                    return true;
                                });
    return asked && online;
}

bool JavaHostBridge::rate(const std::string& message, int64_t handle) {
    return callHost("java_KaRate", "hostKaRate", "(Ljava/lang/String;J)V", true,
                    [&](JNIEnv* env, jobject host, jmethodID method) {
                        jstring jmessage = newJavaString(env, message);
                        if (!jmessage) return false;
                        env->CallVoidMethod(host, method, jmessage, static_cast<jlong>(handle));
                        env->DeleteLocalRef(jmessage);
                        return true;
                    });
}
