#include <gtest/gtest.h>

#include <random>

#include "settings/catalogues.h"
#include "tests/link/support/conversation_fixture.h"

namespace panset {
namespace {

using testing_support::ConversationBench;

// A random NVRAM whose every byte is a valid index of the item's list under
// the values chosen before it (EMULATE comes first in its menu).
SettingValues randomNvram(const SettingCatalogue& catalogue, PanelType panel, std::mt19937& rng) {
    SettingValues values = catalogue.defaults();
    for (int pass = 0; pass < 2; ++pass) {  // EMULATE bytes first, then the rest
        for (const SettingItem& item : catalogue.items()) {
            const bool isEmulate = item.emulateIndex == item.valueIndex;
            if ((pass == 0) != isEmulate) continue;
            const OptionList* list = catalogue.optionList(item.valueIndex, values, panel);
            if (list == nullptr) {
                ADD_FAILURE() << "no list for " << item.name;
                continue;
            }
            values[item.valueIndex] = static_cast<std::uint8_t>(
                std::uniform_int_distribution<int>(0, static_cast<int>(list->size()) - 1)(rng));
        }
    }
    return values;
}

// NVRAM -> read -> SettingValues -> transfer -> NVRAM, for every build,
// both panel types and several firmware levels: the printer ends where it
// started, and a printer at its defaults takes every line sent.
TEST(RoundTrip, ReadThenTransferGivesThePrinterItsOwnValuesBack) {
    std::mt19937 rng(20261216);
    for (const ModelProfile* profile : allProfiles()) {
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            if (panel == PanelType::Lcd && !profile->hasPanelType) continue;
            for (int round = 0; round < 8; ++round) {
                SCOPED_TRACE(profile->programStem + (panel == PanelType::Lcd ? " LCD" : " LED") +
                             " round " + std::to_string(round));
                SimulatorOptions options;
                options.panel = panel;
                options.firmwareCode =
                    profile->firmwareCodes[round % profile->firmwareCodes.size()];
                ConversationBench bench(*profile, options);
                bench.state.printer.modelCode =
                    profile->modelAnswers[round % profile->modelAnswers.size()].modelCode;
                options.modelAnswer =
                    profile->modelAnswers[round % profile->modelAnswers.size()].name;
                bench.printer.options().modelAnswer = options.modelAnswer;
                const SettingValues nvram = randomNvram(*profile->catalogue, panel, rng);
                bench.printer.nvram() = nvram;

                ASSERT_EQ(bench.read(7), 1);
                EXPECT_EQ(bench.state.settingValues, nvram);
                EXPECT_TRUE(bench.ui.messages.empty());

                ASSERT_EQ(bench.write(1), 1);
                EXPECT_TRUE(bench.printer.refusedLines.empty());
                EXPECT_EQ(bench.printer.nvram(), nvram);

                // Into a printer at its defaults: every applied line carries
                // the value read, and the items not sent keep their default.
                ConversationBench fresh(*profile, options);
                fresh.state.printer.modelCode = bench.state.printer.modelCode;
                fresh.state.settingValues = nvram;
                fresh.state.firmwareLevel = bench.state.firmwareLevel;
                fresh.panel = panel;
                ASSERT_EQ(fresh.write(1), 1);
                EXPECT_TRUE(fresh.printer.refusedLines.empty());
                const SettingValues defaults = profile->catalogue->defaults();
                std::vector<bool> applied(nvram.size(), false);
                for (int index : fresh.printer.appliedItems) applied[index] = true;
                for (std::size_t i = 0; i < nvram.size(); ++i) {
                    EXPECT_EQ(fresh.printer.nvram()[i], applied[i] ? nvram[i] : defaults[i])
                        << profile->catalogue->item(static_cast<int>(i)).name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace panset
