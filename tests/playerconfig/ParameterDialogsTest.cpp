/*
 * Checks the file side of three parameter dialogs: fade times and levels, extra parameters and the
 * serial line, all kept in Config.txt, plus the Use485 flag in Config.cfg. Most cases write
 * Config.txt in folder P, read the parameters, write them straight back and compare bytes. That
 * way a single case shows both how the read clamps or defaults each value and where the write puts
 * each key. Table-driven cases tag every failure with the case's name. Other cases check the level
 * texts, the list sizes, the bridge-mode rule, and how a failed write reports its errno and file
 * without touching the old file.
 */
#include "playerconfig/ExtraParameters.h"
#include "playerconfig/FadeParameters.h"
#include "playerconfig/SerialLineParameters.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace {

using Texts = QList<QPair<QString, QString>>;

// A project folder "P" whose Config.txt each case fills.
class ParameterDialogsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    QString folder() const { return path(QStringLiteral("P")); }
    // The overload taking bytes writes Config.txt, and the one without arguments reads it back.
    void configTxt(const QByteArray& bytes) const { writeFile(QStringLiteral("P/Config.txt"), bytes); }
    QByteArray configTxt() const { return readFile(QStringLiteral("P/Config.txt")); }
};

// --- fade times and levels ---------------------------------------------------

TEST_F(ParameterDialogsTest, FadeValuesLoadByTheirRulesAndGoBackAsShown)
{
    struct Case {
        const char* name;
        QByteArray file;
        FadeParameters loaded;
        QByteArray saved;
    };
    // In the first case, LMP3=25 falls back to 14 and "llin=abc" falls back to 14. LLI2=2.5
    // truncates to 2, and TAVC=7 falls back to 0. TFOU=0 becomes "1", TFIN=99 becomes "30", and
    // TADU keeps "05" as typed. Keys match without regard to case: the lowercase llin line is
    // rewritten in place as LLIN, and an unknown key such as XTRA stays where it was.
    const Case cases[] = {
        {"out of range and unknown",
         "[Config]\r\nLMP3=25\r\nllin=abc\r\nLLI2=2.5\r\nTAVC=7\r\nTFOU=0\r\nTFIN=99\r\nTADU=05\r\nXTRA=x\r\n",
         {14, 14, 2, 0, "1", "30", "05"},
         "[Config]\r\nLMP3=14\r\nLLIN=14\r\nLLI2=2\r\nTAVC=0\r\nTFOU=1\r\nTFIN=30\r\nTADU=05\r\nXTRA=x\r\n"},
        {"a stored -1 clears the list and is written back",
         "[Config]\r\nLMP3=0\r\nLLIN=20\r\nLLI2=7\r\nTAVC=-1\r\nTFOU=x\r\nTFIN=+7\r\nTADU=30\r\n",
         {0, 20, 7, -1, "1", "7", "30"},
         "[Config]\r\nLMP3=0\r\nLLIN=20\r\nLLI2=7\r\nTAVC=-1\r\nTFOU=1\r\nTFIN=7\r\nTADU=30\r\n"},
        {"missing keys are appended in the dialog's order", "[Config]\r\nLOUT=14\r\n",
         {14, 14, 14, 0, "1", "1", "1"},
         "[Config]\r\nLOUT=14\r\nLMP3=14\r\nLLIN=14\r\nLLI2=14\r\nTAVC=0\r\nTFOU=1\r\nTFIN=1\r\nTADU=1\r\n"},
    };
    // The loaded values are written back unchanged, so the saved bytes show where the write places
    // each key and how it formats the value.
    for (const Case& c : cases) {
        configTxt(c.file);
        const FadeParameters loaded = readFadeParameters(folder());
        EXPECT_EQ(loaded, c.loaded) << c.name;
        ASSERT_TRUE(writeFadeParameters(folder(), loaded).isOk()) << c.name;
        EXPECT_EQ(configTxt(), c.saved) << c.name;
    }
}

TEST_F(ParameterDialogsTest, FadeTimesPassTheBoxRuleAlsoWhenTypedAndNeverConfirmed)
{
    const struct {
        const char* typed;
        const char* kept;
    } rules[] = {{"", "1"},   {"abc", "1"}, {"0", "1"},  {"-3", "1"},   {"45", "30"}, {"30.6", "30"},
                 {"05", "05"}, {"30", "30"}, {"2.5", "2"}, {"+7", "7"}, {"1e1", "10"}};
    // In these rules, an empty text, a non-number, zero or a negative number becomes "1", and
    // anything above 30 becomes "30". Fractions are cut toward zero. "05" is kept as typed, "+7"
    // loses its sign, and "1e1" is read as 10.
    for (const auto& r : rules)
        EXPECT_EQ(fadeSecondsRule(QString::fromUtf8(r.typed)), QString::fromUtf8(r.kept)) << r.typed;

    configTxt("[Config]\r\n");
    FadeParameters typed;
    typed.fadeBeforeSpot = QStringLiteral("0");
    typed.fadeAfterSpot = QStringLiteral("45");
    typed.spotAdvance = QString();
    // The write applies the box rule itself: 0 becomes 1, 45 becomes 30 and an empty text becomes
    // 1. The keys missing from the bare file are appended in the dialog's order with their default
    // values.
    ASSERT_TRUE(writeFadeParameters(folder(), typed).isOk());
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nLMP3=14\r\nLLIN=14\r\nLLI2=14\r\nTAVC=0\r\nTFOU=1\r\nTFIN=30\r\nTADU=1\r\n"));
}

TEST_F(ParameterDialogsTest, MixLevelTextsFollowTheTable)
{
    // The whole design table, so a single changed row fails.
    const char* const rows[21] = {"OFF", "2%",  "5%",  "9%",   "14%",  "20%",  "26%",  "33%",  "40%",  "48%", "56%",
                                  "66%", "77%", "88%", "100%", "112%", "128%", "144%", "161%", "178%", "200%"};
    // Positions 0..20 index the level table, where position 0 is "OFF" and position 14 is 100%.
    for (int16_t position = 0; position <= 20; ++position)
        EXPECT_EQ(LivelloPercento(position), QLatin1String(rows[position])) << position;
    // Any position outside 0..20, including the int16_t extremes, reads as "OFF" rather than
    // indexing past the table.
    for (const int16_t outside : {int16_t(21), int16_t(-1), int16_t(32767), int16_t(-32768)})
        EXPECT_EQ(LivelloPercento(outside), QLatin1String("OFF")) << outside;
}

TEST_F(ParameterDialogsTest, ASaveIntoAMissingOrUnwritableFileFailsNamingIt)
{
    // Missing: nothing is created.
    OpResult r = writeFadeParameters(folder(), FadeParameters{});
    EXPECT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOENT);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Config.txt: ")));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/Config.txt")));
    EXPECT_TRUE(ExtraParameters{}.write(folder()).isFailed());
    EXPECT_TRUE(writeSerialLine(folder(), SerialLineParameters::design(), false).isFailed());

    // Unwritable (a full disk): the old file stays as it was.
    configTxt("[Config]\r\nLMP3=3\r\n");
    // The injected fault makes the write fail with ENOSPC, and the existing Config.txt keeps its
    // old bytes.
    setWriteFaultForTests([](const QString&) { return ENOSPC; });
    r = writeFadeParameters(folder(), FadeParameters{});
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nLMP3=3\r\n"));
    // ENOENT is reported even with the fault installed, because Config.cfg does not exist in P.
    EXPECT_EQ(writeUse485(folder(), true).errorNumber, ENOENT); // no Config.cfg either
}

// --- extra parameters ----------------------------------------------------------

TEST_F(ParameterDialogsTest, ExtraValuesLoadByTheirRulesAndGoBackAsShown)
{
    struct Case {
        const char* name;
        QByteArray file;
        int omon, pydt, pydl, tapl, rspl, momd;
        bool bridge;
        Texts saved;
    };
    const auto texts = [](const char* omon, const char* invr, const char* pydt, const char* pydl, const char* tapl,
                          const char* rspl, const char* momd) {
        return Texts{{"OMON", omon}, {"INVR", invr}, {"PYDT", pydt}, {"PYDL", pydl},
                     {"TAPL", tapl}, {"RSPL", rspl}, {"MOMD", momd}};
    };
    // In "values by item data", a stored value selects the item carrying that data: PYDL=120
    // selects index 10, TAPL=18 index 8 and RSPL=50 index 49. INVR=2 switches bridge mode on,
    // which forces OMON to 1. Values that name no item fall back to index 0. A stored -1 is kept
    // as index -1 and written back as -1, while RSPL=0 lands one below RSPL's first item.
    const Case cases[] = {
        {"no keys", "[Config]\r\n", 0, 0, 0, 0, 0, 0, false, texts("0", "0", "0", "0", "0", "1", "0")},
        {"bridge forces OMON", "[Config]\r\nINVR=1\r\nOMON=0\r\n", 1, 0, 0, 0, 0, 0, true,
         texts("1", "1", "0", "0", "0", "1", "0")},
        {"values by item data", "[Config]\r\nPYDL=120\r\nTAPL=18\r\nRSPL=50\r\nMomd=1\r\nINVR=2\r\n", 1, 0, 10, 8, 49, 1,
         true, texts("1", "1", "0", "120", "18", "50", "1")},
        {"values naming no item", "[Config]\r\nPYDL=7\r\nTAPL=x\r\nRSPL=51\r\nOMON=2\r\nPYDT=5\r\nINVR=x\r\n", 0, 0, 0, 0,
         0, 0, false, texts("0", "0", "0", "0", "0", "1", "0")},
        {"one below the first item", "[Config]\r\nOMON=-1\r\nPYDT=-1\r\nMOMD=-1\r\nRSPL=0\r\n", -1, -1, 0, 0, -1, -1,
         false, texts("-1", "0", "-1", "0", "0", "0", "-1")},
    };
    for (const Case& c : cases) {
        configTxt(c.file);
        const ExtraParameters p = ExtraParameters::read(folder());
        EXPECT_EQ(p.omon(), c.omon) << c.name;
        EXPECT_EQ(p.bridgeMode(), c.bridge) << c.name;
        EXPECT_EQ(p.omonEnabled(), !c.bridge) << c.name;
        EXPECT_EQ(p.pydt, c.pydt) << c.name;
        EXPECT_EQ(p.pydl, c.pydl) << c.name;
        EXPECT_EQ(p.tapl, c.tapl) << c.name;
        EXPECT_EQ(p.rspl, c.rspl) << c.name;
        EXPECT_EQ(p.momd, c.momd) << c.name;
        // storedTexts gives the key and text pairs in the dialog's order, which is the order the
        // write appends missing keys.
        EXPECT_EQ(p.storedTexts(), c.saved) << c.name;
    }

    // Written in the dialog's order, MOMD under that name.
    configTxt("[Config]\r\nMomd=1\r\n");
    // The "Momd" line is rewritten in place as MOMD. The six missing keys follow in the order
    // OMON, INVR, PYDT, PYDL, TAPL, RSPL.
    ASSERT_TRUE(ExtraParameters::read(folder()).write(folder()).isOk());
    EXPECT_EQ(configTxt(), QByteArray("[Config]\r\nMOMD=1\r\nOMON=0\r\nINVR=0\r\nPYDT=0\r\nPYDL=0\r\nTAPL=0\r\nRSPL=1\r\n"));
}

TEST_F(ParameterDialogsTest, BridgeModeLocksTheTwoWayOptionAndGivesBackTheChoiceBefore)
{
    ExtraParameters p;
    // Bridge mode forces OMON to item 1 and locks the list. Clearing it restores the choice made
    // before, here 0.
    p.selectOmon(0);
    p.setBridgeMode(true);
    EXPECT_EQ(p.omon(), 1);
    EXPECT_FALSE(p.omonEnabled());
    p.setBridgeMode(false);
    EXPECT_EQ(p.omon(), 0);
    EXPECT_TRUE(p.omonEnabled());

    // Loaded with bridge mode on, clearing it leaves item 1.
    configTxt("[Config]\r\nINVR=1\r\nOMON=0\r\n");
    // The file switched bridge on as it was read, so no earlier choice exists and OMON stays at
    // the forced item 1.
    p = ExtraParameters::read(folder());
    p.setBridgeMode(false);
    EXPECT_EQ(p.omon(), 1);

    // Defaults: bridge off and every list on its first item.
    configTxt("[Config]\r\nINVR=1\r\nOMON=0\r\nPYDL=60\r\nRSPL=9\r\nMOMD=1\r\nPYDT=1\r\nTAPL=6\r\n");
    p = ExtraParameters::read(folder());
    // defaults() resets every list to its first item, switches bridge off and unlocks OMON,
    // matching a default-constructed ExtraParameters.
    p.defaults();
    EXPECT_EQ(p.storedTexts(), ExtraParameters{}.storedTexts());
    EXPECT_TRUE(p.omonEnabled());
}

TEST_F(ParameterDialogsTest, ExtraListsHoldTheirItemsInOrder)
{
    // Each list shows exactly one item per value in its table. RSPL offers 50 file counts.
    EXPECT_EQ(pydlItems().size(), ExtraParameters::sensorDelayValues().size());
    EXPECT_EQ(taplItems().size(), ExtraParameters::sensorTimeValues().size());
    EXPECT_EQ(rsplItems().size(), 50);
    EXPECT_EQ(omonItems().first(), QStringLiteral("0 - ")); // no language file: the prefix alone
}

// --- serial line -----------------------------------------------------------------

TEST_F(ParameterDialogsTest, SerialValuesLoadByTheirRulesAndGoBackAsShown)
{
    struct Case {
        const char* name;
        bool rs232;
        QByteArray file;
        QByteArray saved;
    };
    // A value the lists can't hold takes the load's fallback (CMBR 0, CMDR 0, CMDB 7, CMSB 1, CMAD
    // 31), which differs from defaults() further down. A stored -1 and CMSB=0 survive unchanged,
    // and "cmad" is rewritten as CMAD.
    const Case cases[] = {
        {"stored values with offsets", false,
         "[Config]\r\nCMSB=2\r\nCMDB=7\r\nCMBR=3\r\nCMDR=15\r\nCMAD=5\r\n",
         "[Config]\r\nCMSB=2\r\nCMDB=7\r\nCMBR=3\r\nCMDR=15\r\nCMAD=5\r\nORI3=0\r\nCMI3=0\r\nCMCK=0\r\nCMCL=0\r\nCMPR=0\r\n"},
        {"one below the first item is written back unchanged", false,
         "[Config]\r\nCMSB=0\r\nCMDB=6\r\nCMCK=-1\r\ncmad=-1\r\n",
         "[Config]\r\nCMSB=0\r\nCMDB=6\r\nCMCK=-1\r\nCMAD=-1\r\nORI3=0\r\nCMI3=0\r\nCMCL=0\r\nCMBR=0\r\nCMPR=0\r\n"
         "CMDR=0\r\n"},
        {"beyond the list or not a number: the load's choice", false, "[Config]\r\nCMBR=9\r\nCMDR=x\r\nCMDB=9\r\n",
         "[Config]\r\nCMBR=0\r\nCMDR=0\r\nCMDB=7\r\nORI3=0\r\nCMI3=0\r\nCMCK=0\r\nCMCL=0\r\nCMPR=0\r\nCMSB=1\r\n"
         "CMAD=31\r\n"},
        {"RS-232 neither reads nor writes CMAD", true, "[Config]\r\nCMAD=5\r\n",
         "[Config]\r\nCMAD=5\r\nORI3=0\r\nCMI3=0\r\nCMCK=0\r\nCMCL=0\r\nCMBR=0\r\nCMPR=0\r\nCMSB=1\r\nCMDB=7\r\n"
         "CMDR=0\r\n"},
    };
    for (const Case& c : cases) {
        configTxt(c.file);
        // Each case reads in the given mode and writes back in that same mode. rs232 == true
        // leaves CMAD out of both the read and the write, so the file's CMAD=5 line stays
        // untouched.
        ASSERT_TRUE(writeSerialLine(folder(), readSerialLine(folder(), c.rs232), c.rs232).isOk()) << c.name;
        EXPECT_EQ(configTxt(), c.saved) << c.name;
    }

    // In RS-232 mode CMAD is not read from the file, so it holds 31 although the file stores 5.
    SerialLineParameters p = readSerialLine(folder(), true);
    EXPECT_EQ(p.at("CMAD"), 31);
    p.defaults();
    EXPECT_EQ(serialLineTexts(p, false),
              (Texts{{"ORI3", "0"}, {"CMI3", "4"}, {"CMCK", "1"}, {"CMCL", "0"}, {"CMBR", "3"},
                     {"CMPR", "0"}, {"CMSB", "1"}, {"CMDB", "8"}, {"CMDR", "0"}, {"CMAD", "31"}}));
}

TEST_F(ParameterDialogsTest, Use485IsReadAsTheNumberOneAndWrittenIntoTheIdentityFile)
{
    const struct {
        const char* file;
        bool on;
    } cases[] = {{"[CONFIG]\r\nUse485=1\r\n", true},  {"[CONFIG]\r\nUse485=1.0\r\n", true},
                 {"[CONFIG]\r\nUse485=x\r\n", false}, {"[CONFIG]\r\nUse485=2\r\n", false},
                 {"[CONFIG]\r\n", false}};
    // Use485 is on only when the value reads as the number 1, so "1.0" counts while "2", "x" or a
    // missing key do not. The section is [CONFIG] in Config.cfg.
    for (const auto& c : cases) {
        writeFile(QStringLiteral("P/Config.cfg"), c.file);
        EXPECT_EQ(readUse485(folder()), c.on) << c.file;
    }
    writeFile(QStringLiteral("P/Config.cfg"), "[CONFIG]\r\nProjectName=P\r\nAnalyzer=0\r\n");
    // The first write appends Use485=1 after the existing keys, and the second rewrites that line
    // in place.
    ASSERT_TRUE(writeUse485(folder(), true).isOk());
    EXPECT_EQ(readFile(QStringLiteral("P/Config.cfg")), QByteArray("[CONFIG]\r\nProjectName=P\r\nAnalyzer=0\r\nUse485=1\r\n"));
    ASSERT_TRUE(writeUse485(folder(), false).isOk());
    EXPECT_EQ(readFile(QStringLiteral("P/Config.cfg")), QByteArray("[CONFIG]\r\nProjectName=P\r\nAnalyzer=0\r\nUse485=0\r\n"));
}

TEST_F(ParameterDialogsTest, SerialListsHoldTheirItems)
{
    // CMDR holds 16 items, running from 4 ms up to item 15 at 150 ms.
    const QStringList cmdr = serialListItems("CMDR");
    ASSERT_EQ(cmdr.size(), 16);
    EXPECT_TRUE(cmdr.first().endsWith(QStringLiteral(" 4 ms")));
    EXPECT_TRUE(cmdr.last().startsWith(QStringLiteral("15 - ")));
    EXPECT_TRUE(cmdr.last().endsWith(QStringLiteral(" 150 ms")));
    // Every declared serial list yields exactly the item count it declares.
    for (const SerialList& list : serialLists())
        EXPECT_EQ(serialListItems(list.key).size(), list.items) << list.key;
}

} // namespace
