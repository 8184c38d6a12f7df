// The library's calls into a real JVM: an in-process Java VM runs the probe host classes, and the
// bridge is pointed at them exactly as the load hook and nativeInit do.
#include "HostBridge.h"
#include "JavaHostBridge.h"
#include "KaLib.h"
#include "RatingCallbacks.h"

#include <engine/ActionInstant.h>

#include <engine/Log.h>

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace {

// Calls the java_ functions and checks what arrives in the probe class, which the fixture reads
// back through plain JNI. The VM and its environment pointer are shared by the whole process,
// while the attached VM, the host class name and the log sink are set anew before each test. Tests
// that point the bridge at another class rely on that, and tests of dropped calls look for their
// reason in the collected error lines.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JavaBridge : public ::testing::Test {
protected:
    // JNI allows one VM per process, so a repeated run of the suite keeps the first one. The
    // environment pointer belongs to the thread that created the VM, and the tests use it on that
    // thread.
    static void SetUpTestSuite() {
        if (g_vm) return;
        // The option takes a non-const char pointer, hence a std::string buffer, which has to live
        // until the VM has been created.
        std::string classPath = "-Djava.class.path=" TESSEL_BRIDGE_PROBE_JAR;
        JavaVMOption options[1];
        options[0].optionString = classPath.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        // An option the VM does not know makes its creation fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args), JNI_OK);
    }

    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        JavaHostBridge::attach(g_vm);
        JavaHostBridge::setActivityClassName("BridgeProbeHost");
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // object goes away.
        previous =
            engine::setLogSink([this](engine::LogPriority p, std::string_view, std::string_view message) {
                if (p == engine::LogPriority::Error) errors.emplace_back(message);
            });
        // Throws away calls that an earlier test left unread, as the text test does, so that each
        // test compares only its own.
        takeCalls();
    }

    void TearDown() override {
        engine::setLogSink(previous);
        JavaHostBridge::attach(nullptr);
        // Most JNI functions may not be called while an exception is pending, so one left here
        // would spoil the next test.
        EXPECT_FALSE(g_env->ExceptionCheck()) << "a Java exception was left pending";
    }

    // Each call makes a new local reference that the caller deletes; this thread never returns to
    // Java, which would otherwise free them.
    static jclass probe() {
        jclass cls = g_env->FindClass("BridgeProbeHost");
        EXPECT_NE(cls, nullptr);
        return cls;
    }

    static std::string takeCalls() {
        jclass cls = probe();
        jmethodID take = g_env->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(g_env->CallStaticObjectMethod(cls, take));
        const char* chars = g_env->GetStringUTFChars(text, nullptr);
        // The characters belong to the VM and are gone after the release, so they are copied
        // first.
        std::string copy = chars;
        g_env->ReleaseStringUTFChars(text, chars);
        g_env->DeleteLocalRef(text);
        g_env->DeleteLocalRef(cls);
        return copy;
    }

    // The last argument the probe received, as UTF-16 code units.
    static std::u16string lastArgument() {
        jclass cls = probe();
        jfieldID field = g_env->GetStaticFieldID(cls, "lastArgument", "Ljava/lang/String;");
        auto text = static_cast<jstring>(g_env->GetStaticObjectField(cls, field));
        const jsize length = g_env->GetStringLength(text);
        std::u16string units(static_cast<size_t>(length), u'\0');
        // Copying the units directly avoids JNI's modified UTF-8, which writes a surrogate pair as
        // two three-byte sequences; a region copy also needs no release.
        g_env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        g_env->DeleteLocalRef(text);
        g_env->DeleteLocalRef(cls);
        return units;
    }

    static void setStaticBoolean(const char* name, bool value) {
        jclass cls = probe();
        g_env->SetStaticBooleanField(cls, g_env->GetStaticFieldID(cls, name, "Z"),
                                     value ? JNI_TRUE : JNI_FALSE);
        g_env->DeleteLocalRef(cls);
    }

    static bool staticBoolean(const char* name) {
        jclass cls = probe();
        const bool value =
            g_env->GetStaticBooleanField(cls, g_env->GetStaticFieldID(cls, name, "Z")) == JNI_TRUE;
        g_env->DeleteLocalRef(cls);
        return value;
    }

    bool errorLogged(const std::string& fragment) const {
        for (const std::string& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Holds Error lines only, and starts empty because gtest builds a new fixture for each test.
    std::vector<std::string> errors;
    engine::LogSink previous;
};

// The phone opens store links itself: on the Java host "market://" goes through beside http and
// https; anything else is still refused before it reaches the host.
TEST_F(JavaBridge, StoreLinksReachTheJavaHost) {
    KaLib* lib = KaLib::getInstance();
    lib->openUrl("market://details?id=com.example.game");
    lib->openUrl("https://example.org/game");
    // This address and the next, with a space in its query, must both be missing from the calls
    // below.
    lib->openUrl("file:///sdcard/secret");
    lib->openUrl("market://details?id=a b");
    EXPECT_EQ(takeCalls(),
              "event openURL [market://details?id=com.example.game]\n"
              "event openURL [https://example.org/game]\n");
}

TEST_F(JavaBridge, CommandsReachTheHostWithNameAndArgumentOnABareInstance) {
    // Cleared first, so that a true value at the end can only come from a constructor run during
    // these calls.
    setStaticBoolean("constructed", false);
    java_funcType2("KA_InitGameCenter", "");
    java_funcType2("KA_ReportScore", "tessel_leaderboard_classic/--/12345");
    java_funcType2("openURL", "https://example.org/?a=1&b=2");
    EXPECT_EQ(takeCalls(),
              "event KA_InitGameCenter []\n"
              "event KA_ReportScore [tessel_leaderboard_classic/--/12345]\n"
              "event openURL [https://example.org/?a=1&b=2]\n");
    EXPECT_FALSE(staticBoolean("constructed")) << "no constructor may run";
}

TEST_F(JavaBridge, TextOutsideAsciiArrivesIntact) {
    // Korean, a symbol, and a character outside the basic plane (a surrogate pair in Java).
    java_funcType2("KA_ReportAchievement", "\xED\x95\x9C\xEA\xB8\x80 \xE2\x9C\x93 \xF0\x9F\x98\x80");
    // The last character takes two units in the u"" literal as well, so the comparison covers the
    // surrogate pair.
    EXPECT_EQ(lastArgument(), u"\uD55C\uAE00 \u2713 \U0001F600");
    // Bytes that are not UTF-8 become replacement characters instead of corrupting the call.
    java_funcType2("KA_ReportAchievement", std::string("a\xFF"
                                                       "b\xC0\x80"
                                                       "c\xED\xA0\x80",
                                                       9));
    // One U+FFFD stands for each bad byte: one for FF, two for the overlong C0 80, three for the
    // encoded surrogate ED A0 80. The input literal is split because b and c are hex digits and
    // would extend the escapes before them.
    EXPECT_EQ(lastArgument(), u"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD");
}

TEST_F(JavaBridge, NetworkStateIsTheHostsAnswer) {
    setStaticBoolean("online", true);
    EXPECT_TRUE(java_getNetworkStatus());
    // The second answer shows that the first was not a constant or a remembered value.
    setStaticBoolean("online", false);
    EXPECT_FALSE(java_getNetworkStatus());
}

TEST_F(JavaBridge, RatingRequestCarriesTheMessageAndTheHandle) {
    EXPECT_TRUE(java_KaRateHandle("Rate?/--/Later/--/Now/--/No", 42));
    EXPECT_EQ(takeCalls(), "rate [Rate?/--/Later/--/Now/--/No] 42\n");
}

TEST_F(JavaBridge, MissingClassDropsEverythingAndLeavesNoPendingException) {
    JavaHostBridge::setActivityClassName("no/such/Host");
    java_funcType2("KA_ShowGameCenter", "");
    // A failed class lookup leaves a Java error pending, so this is checked before the next call
    // could hide it.
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_FALSE(java_getNetworkStatus());
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_FALSE(java_KaRateHandle("m", 7));
    EXPECT_TRUE(errorLogged("Native registration unable to find class 'no/such/Host'"));
    JavaHostBridge::setActivityClassName("BridgeProbeHost");
    // The probe is found by its own fixed name, so an empty list shows that no call went to the
    // host used before.
    EXPECT_EQ(takeCalls(), "");
}

// Here the class is found but its methods are not, a separate lookup that raises its own Java
// error.
TEST_F(JavaBridge, MissingMethodsDropEverythingAndLeaveNoPendingException) {
    JavaHostBridge::setActivityClassName("NoMethodsHost");
    java_funcType2("KA_ShowGameCenter", "");
    EXPECT_FALSE(java_getNetworkStatus());
    EXPECT_FALSE(java_KaRateHandle("m", 7));
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(errorLogged("Native registration unable to find GetMethodID 'java_KaRate'  "));
}

// Counts how often the callback fires; made with new, it is owned by the test until release.
class Answers : public engine::Ref {
public:
    void onAnswer(engine::Ref*) { ++calls; }
    int calls = 0;
};

TEST_F(JavaBridge, RatingCallBackIsKeptWhileTheHostHasItAndLetGoWhenItCannotBeAsked) {
    Answers* target = new Answers();
    engine::CallFuncWithObject* callback = engine::CallFuncWithObject::create(target, &Answers::onAnswer);
    // The test's own reference keeps the callback alive after the library drops its one, so the
    // count can still be read; base already includes it.
    callback->retain();
    const unsigned base = callback->referenceCount();

    java_KaRate("Rate?/--/Later/--/Now/--/No", callback);
    EXPECT_EQ(callback->referenceCount(), base + 1) << "kept until the host answers";
    const std::string calls = takeCalls();
    // The handle follows the last space of the recorded line, and stoll stops at the newline:
    // "rate [...] 42\n" gives 42.
    const long long handle = std::stoll(calls.substr(calls.rfind(' ') + 1));
    // The test plays the host here: completing the handle must run the callback once and drop the
    // kept reference.
    EXPECT_TRUE(RatingCallbacks::instance().complete(handle, "REVIEWED"));
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(callback->referenceCount(), base);

    JavaHostBridge::setActivityClassName("no/such/Host");
    java_KaRate("Rate?/--/Later/--/Now/--/No", callback);
    EXPECT_EQ(callback->referenceCount(), base) << "nobody can answer: not kept";
    EXPECT_EQ(RatingCallbacks::instance().pendingCount(), 0u);
    callback->release();
    target->release();
}

TEST_F(JavaBridge, AnExceptionInTheHostIsClearedAndLaterCallsWork) {
    java_funcType2("THROW", "");
    EXPECT_FALSE(g_env->ExceptionCheck());
    EXPECT_TRUE(errorLogged("the host threw an exception"));
    java_funcType2("KA_ShowInterstitial", "");
    // The throwing call is not in the list, and the one after it arrives as usual.
    EXPECT_EQ(takeCalls(), "event KA_ShowInterstitial []\n");
}

// A plain TEST, since storing the name needs no VM.
TEST(BridgeClassName, IsCutTo99Characters) {
    const std::string longName(150, 'a');
    JavaHostBridge::setActivityClassName(longName.c_str());
    EXPECT_EQ(std::string(JavaHostBridge::activityClassName()), std::string(99, 'a'));
    // A shorter name after the 99 characters shows that nothing of the longer one stays behind it.
    JavaHostBridge::setActivityClassName("com/lanternworks/rovozororev/TesselUFree");
    EXPECT_STREQ(JavaHostBridge::activityClassName(), "com/lanternworks/rovozororev/TesselUFree");
}

}  // namespace
