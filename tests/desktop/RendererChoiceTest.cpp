// The windowed host's renderer choice as a table: what the machine and OpenGL report → the
// renderer and the reason the log gives.
#include <gtest/gtest.h>

#include <map>

#include "RendererChoice.h"

namespace {

using desktop::GraphicsFacts;
using desktop::RendererPreference;

// Checks the two steps that lead to a renderer: probeGraphics turns environment settings and a
// video driver name into facts, and chooseRenderer turns a preference and those facts into a
// choice with a reason. The table writes the facts by hand, so its rows need no GPU or OpenGL
// context. The last test covers the first step with a made-up environment. Since gles defaults to
// false, only rows that expect the GLES2 renderer mention it.
struct ChoiceCase {
    const char* what;
    RendererPreference preference;
    GraphicsFacts facts;
    bool software;
    const char* reasonPart;
    bool gles = false;  // the engine's GLES2 renderer rather than SDL's GPU renderer
};

class RendererChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

// Each row checks both flags, because software false alone does not tell SDL's GPU renderer from
// the engine's own. The reason is matched by a part of it, and the row's description is printed on
// failure.
TEST_P(RendererChoiceTable, PicksTheFasterRendererAndSaysWhy) {
    const ChoiceCase& c = GetParam();
    const desktop::RendererChoice choice = desktop::chooseRenderer(c.preference, c.facts);
    EXPECT_EQ(choice.software, c.software) << c.what;
    EXPECT_EQ(choice.gles, c.gles) << c.what;
    EXPECT_NE(choice.reason.find(c.reasonPart), std::string::npos) << c.what << ": " << choice.reason;
}

constexpr auto Auto = RendererPreference::Auto;
// The name carries a version and a vector width, so recognising it takes a search inside the text
// rather than a comparison of the whole.
const char* const kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
// Like the "Mesa swrast" row, this name contains Mesa, but it belongs to a real GPU; that word
// alone must not lead to software.
const char* const kIntel = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";

// Facts are listed as video driver, GPU device present, setting that forces software, and OpenGL's
// name, empty while unknown. The same x11 machine with a device gets GLES2 while the name is
// empty, but software once the name is llvmpipe. With the gpu preference, llvmpipe and no device
// still give software false and gles false, which is SDL's GPU renderer.
INSTANTIATE_TEST_SUITE_P(
    Table, RendererChoiceTable,
    ::testing::Values(
        // Settled before any OpenGL context is made.
        ChoiceCase{"no GPU device", Auto, {"x11", false, "", ""}, true, "no GPU device"},
        ChoiceCase{"dummy driver", Auto, {"dummy", true, "", ""}, true, "dummy video driver"},
        ChoiceCase{"forced by Mesa's setting",
                   Auto,
                   {"x11", true, "LIBGL_ALWAYS_SOFTWARE=1", ""},
                   true,
                   "LIBGL_ALWAYS_SOFTWARE=1"},
        ChoiceCase{"a device: try the GPU", Auto, {"x11", true, "", ""}, false, "GPU device", true},
        ChoiceCase{"a device on Wayland", Auto, {"wayland", true, "", ""}, false, "GPU device", true},
        // Once the GPU renderer runs, OpenGL's own name decides.
        ChoiceCase{"llvmpipe despite a device (virtual X server)",
                   Auto,
                   {"x11", true, "", kLlvmpipe},
                   true,
                   "OpenGL is llvmpipe"},
        ChoiceCase{"softpipe", Auto, {"x11", true, "", "softpipe"}, true, "software rasteriser"},
        ChoiceCase{"swrast", Auto, {"x11", true, "", "Mesa swrast"}, true, "software rasteriser"},
        ChoiceCase{"classic software rasterizer",
                   Auto,
                   {"x11", true, "", "Software Rasterizer"},
                   true,
                   "software rasteriser"},
        ChoiceCase{"a real GPU", Auto, {"x11", true, "", kIntel}, false, "OpenGL is Mesa Intel", true},
        ChoiceCase{"a discrete GPU",
                   Auto,
                   {"x11", true, "", "NVIDIA GeForce RTX 3060/PCIe/SSE2"},
                   false,
                   "NVIDIA",
                   true},
        // The command line overrides every fact.
        ChoiceCase{"--renderer gpu on llvmpipe",
                   RendererPreference::Gpu,
                   {"x11", false, "", kLlvmpipe},
                   false,
                   "--renderer gpu"},
        ChoiceCase{"--renderer gl on llvmpipe, no device",
                   RendererPreference::Gl,
                   {"x11", false, "LIBGL_ALWAYS_SOFTWARE=1", kLlvmpipe},
                   false,
                   "--renderer gl",
                   true},
        ChoiceCase{"--renderer software on a GPU",
                   RendererPreference::Software,
                   {"x11", true, "", kIntel},
                   true,
                   "--renderer software"}));

// A variable counts by its value, not by being set: 0, false and an empty value of
// LIBGL_ALWAYS_SOFTWARE force nothing, and GALLIUM_DRIVER does so only when it names a software
// driver.
TEST(RendererChoice, MesaSettingsThatForceSoftwareAreRecognised) {
    struct Row {
        std::map<std::string, std::string> env;
        const char* forcedBy;  // "" when OpenGL may still be a GPU
    };
    // The expected text repeats the setting as NAME=value with the value unchanged, so "true" is
    // not turned into 1.
    const Row rows[] = {
        {{}, ""},
        {{{"LIBGL_ALWAYS_SOFTWARE", "1"}}, "LIBGL_ALWAYS_SOFTWARE=1"},
        {{{"LIBGL_ALWAYS_SOFTWARE", "true"}}, "LIBGL_ALWAYS_SOFTWARE=true"},
        {{{"LIBGL_ALWAYS_SOFTWARE", "0"}}, ""},
        {{{"LIBGL_ALWAYS_SOFTWARE", "false"}}, ""},
        {{{"LIBGL_ALWAYS_SOFTWARE", ""}}, ""},
        {{{"GALLIUM_DRIVER", "llvmpipe"}}, "GALLIUM_DRIVER=llvmpipe"},
        {{{"GALLIUM_DRIVER", "softpipe"}}, "GALLIUM_DRIVER=softpipe"},
        {{{"GALLIUM_DRIVER", "iris"}}, ""},
    };
    for (const Row& row : rows) {
        // Looks variables up in the row alone, so settings on the machine running the test cannot
        // reach the probe through it. An unset variable gives nullopt and one set to nothing gives
        // an empty string; the first and sixth rows cover these two cases.
        auto env = [&row](const std::string& name) -> std::optional<std::string> {
            auto it = row.env.find(name);
            if (it == row.env.end()) return std::nullopt;
            return it->second;
        };
        const GraphicsFacts facts = desktop::probeGraphics(env, "x11");
        EXPECT_EQ(facts.softwareForcedBy, row.forcedBy);
        // The driver name is handed in by the caller and must come back unchanged, whatever the
        // environment says.
        EXPECT_EQ(facts.videoDriver, "x11");
    }
}

}  // namespace
