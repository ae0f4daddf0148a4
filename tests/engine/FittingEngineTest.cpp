/*
 * Checks the fitting engine end to end on fixture positions. Each test builds a sash, applies a
 * fitting choice with `setFurniture` (or `furnitureError` when a failure is expected), then
 * inspects what the sash holds afterwards: composition lines, side roles, images, screen colours,
 * materials and cost. A table of fault cases, driven through one parameterised test, pairs each
 * catalog or code fault with its exact message. It also requires that a failed call leaves no
 * composition, no materials and no side roles behind. The last two tests cover a bad length
 * formula and an article whose catalog entry is missing.
 */
#include "EngineFixture.h"

#include "core/Error.h"
#include "engine/FittingEngine.h"

#include <functional>

using namespace zxf;

namespace {

// Turns a UTF-8 literal into a QString, so that Cyrillic names and messages compare exactly.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

using FittingEngineTest = EngineFixture;

TEST_F(FittingEngineTest, TiltAndTurnSashGetsItsCompleteFittingList)
{
    // A 900 x 2100 sash, so FB is 900 and the length rule FB - 100 gives the 800 checked below.
    auto position = singleSash(900, 2100);
    setFurniture(*position, choice("K-DK"));
    const TzxfFlugel &sash = *position->Sash1;
    ASSERT_TRUE(sash.Composition);
    EXPECT_EQ(lines(sash), (std::vector<QString>{"BAND-WH x 3", "COV-WH x 3", "ECK x 2", "G-L x 1", "MV x 2", "P1 x 2",
                                                 "P2 x 1", "SCREW x 8", "SP-S1 x 3", "TS x 1"}));
    // The indices follow the order of the expected lines: 1 is COV-WH, 3 is G-L, 8 is SP-S1 and
    // the last is TS.
    const auto &items = sash.Composition->Items;
    EXPECT_EQ(items.back().Length, 800.0f) << "FB - 100";
    EXPECT_EQ(items[3].SideNo, 3);
    EXPECT_EQ(items[8].SideNo, 3) << "a striker sits on the side of its drive";
    EXPECT_EQ(items[8].ComplectID, "K-DK");
    EXPECT_EQ(items[1].SideNo, 1) << "a cover sits on the side of its hinge";
    EXPECT_TRUE(items[0].Trace.isEmpty()) << "traces are kept only with separate lines";

    // Side roles from the complect's side rows; the drive put the handle at its 1050 mm.
    EXPECT_TRUE(sash.Sides[0]->IsAxis);
    EXPECT_EQ(sash.Sides[0]->ApexSide, 2);
    EXPECT_TRUE(sash.Sides[0]->Banded);
    EXPECT_TRUE(sash.Sides[2]->Handled);
    EXPECT_EQ(sash.Sides[2]->HandlePos, 1050);
    EXPECT_TRUE(sash.Sides[3]->Drived);
    EXPECT_FALSE(sash.Sides[1]->IsAxis);
    EXPECT_EQ(sash.Sides[1]->ApexSide, -1);
    // Against the handle-and-hinge test below: slot 0 stays 2 in both, slot 1 goes from 0 to 7
    // once handle K-H is chosen, and slot 2 goes from 20 to 9 once hinges K-B are chosen.
    EXPECT_EQ(sash.Composition->Images, (std::array<std::int32_t, 4>{2, 0, 20, 0}));
    EXPECT_EQ(sash.Composition->ScreenColors, (std::array<std::int32_t, 3>{16777215, 255, 16777215}));

    // 240 + 15 + 100 + 150 + 60 + 6 + 4 + 4 + 21 + 160 (0.8 m of rod at 200)
    EXPECT_EQ(position->Cost.toString(), "760.0000");
    ASSERT_EQ(sash.Materials.size(), 10u);
    // The rod's 800 mm length becomes 0.8 as a quantity, and 0.8 at a price of 200 gives the cost
    // of 160.
    EXPECT_FLOAT_EQ(sash.Materials.back().Quantity, 0.8f);
    EXPECT_EQ(sash.Materials.back().Price.toString(), "200.0000");
    EXPECT_EQ(sash.Materials.back().Cost.toString(), "160.0000");
}

// Compared with 900 x 2100, the 600 x 1000 sash swaps G-L for G-S, drops MV and gets 2 SP-S1
// instead of 3; TS is still listed.
TEST_F(FittingEngineTest, ASmallSashTakesTheSmallDriveAndNoMiddleLock)
{
    auto position = singleSash(600, 1000);
    setFurniture(*position, choice("K-DK"));
    EXPECT_EQ(lines(*position->Sash1), (std::vector<QString>{"BAND-WH x 3", "COV-WH x 3", "ECK x 2", "G-S x 1",
                                                             "P1 x 2", "P2 x 1", "SCREW x 8", "SP-S1 x 2", "TS x 1"}));
    // The small drive gives no handle height: half the side, as the side roles put it.
    EXPECT_EQ(position->Sash1->Sides[2]->HandlePos, 500);
}

TEST_F(FittingEngineTest, HandleAndHingeComplectsFeedImagesAndColours)
{
    // The complect row carries an Image of 9 and a ScrColor of 77; these show up below in image
    // slot 2 and screen colour slot 1 once it is set as the hinges.
    insert("FrnComp", {{"ID", "K-B"}, {"Name", u("Петли")}, {"Image", 9}, {"ScrColor", 77}});
    auto position = singleSash();
    SashFittingChoice c = choice("K-DK", "K-H");
    c.Hinges = "K-B";
    setFurniture(*position, c);
    EXPECT_EQ(position->Sash1->Composition->Images, (std::array<std::int32_t, 4>{2, 7, 9, 0}));
    // Slot 0 takes 123 from the handle complect and slot 1 takes 77 from the hinge complect, while
    // slot 2 keeps its value from the plain case.
    EXPECT_EQ(position->Sash1->Composition->ScreenColors, (std::array<std::int32_t, 3>{123, 77, 16777215}));
}

// --- Faults in the catalog or the codes: every message, and nothing kept --------------------

struct ErrorCase
{
    // The case name is also used as the suffix of the generated test name.
    const char *name;
    // Runs on the fixture before the position is built, so code changes and test complects are in
    // place when the sash is computed.
    std::function<void(EngineFixture &)> prepare;
    // The whole message, compared exactly, including its CR-LF breaks.
    const char *expected;
    // When set, the case builds two 700 mm sashes instead of a single 900 mm one, for faults that
    // need a stulp partner.
    bool twoSashes = false;
    const char *complect = nullptr; // default: "T" when the case made it, else "K-DK"
};

class EngineErrorTest : public EngineFixture, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(EngineErrorTest, RaisesItsMessageAndKeepsNoFitting)
{
    const ErrorCase &c = GetParam();
    c.prepare(*this);
    // Uses "T" when `prepare` created the test complect, else the fixture's K-DK; a `complect`
    // given in the case overrides both.
    QString complect = catalog().complect(QStringLiteral("T")) ? QStringLiteral("T") : QStringLiteral("K-DK");
    if (c.complect)
        complect = QString::fromUtf8(c.complect);
    auto position = c.twoSashes ? twoSashes(700, 700, 2100, false) : singleSash(900, 2100);
    SashFittingChoice first = choice(complect);
    // With an empty main complect, "T" is still offered to the first sash as an extra complect, so
    // the lookup of the empty main code is what fails.
    if (complect.isEmpty())
        first.ExtraComplects = QStringList{"T"};
    // Holds the text of the error the engine raised.
    const QString message = furnitureError(*position, first, choice(complect));
    EXPECT_EQ(message, QString::fromUtf8(c.expected));
    // The three checks make sure nothing from the failed computation stays on the sash.
    EXPECT_FALSE(position->Sash1->Composition) << "the failing call created the composition";
    EXPECT_TRUE(position->Sash1->Materials.empty());
    EXPECT_FALSE(position->Sash1->Sides[2]->Handled) << "side roles go with the composition";
}

using F = EngineFixture;
// Each case breaks one thing: a fixture code (falz, dorn, opening type, stulp, striker system) or
// a row of the test complect. Worked examples: LengthBelowMinimum computes FB - 730 = 900 - 730 =
// 170, which is below MinLen 171, so the message shows 170,0. NoFittingVariant searches with FFB
// 90 and FFH 210, which are the 900 x 2100 sash in centimetres. Its query text, like that of
// StrikerNotSupplied, ends with a trailing space.
const ErrorCase kErrorCases[] = {
    {"BadRebateParameters", [](F &t) { t.falzCode = 102; }, "В документации не установлены\r\nпараметры фальца 0/20-9!"},
    {"NoDornMass", [](F &t) { t.dornCode = 202; }, "Не определена величина 'Дормасс'!"},
    {"MissingRebateCode", [](F &t) { t.falzCode = 999; }, "В БД параметров фальца отсутствуют данные для кода [999]!"},
    {"RebateCodeOfAnotherList", [](F &t) { t.falzCode = 201; },
     "В БД параметров фальца отсутствуют данные для кода [201]!"},
    {"MissingDornCode", [](F &t) { t.dornCode = 299; }, "В БД параметров дорнмасса отсутствуют данные для кода [299]!"},
    {"MissingOpeningType", [](F &t) { t.openTypeCode = 499; },
     "В БД типов открываний створок отсутствуют данные для кода [499]!"},
    {"MissingStulpCode", [](F &t) { t.stulpCode = 399; }, "В БД типов штульпа отсутствуют данные для кода [399]!", true},
    {"MissingMainComplect", [](F &) {}, "Комплект фурнитуры [NOPE] не найден в документации!", false, "NOPE"},
    {"OnlyAnAdditionalComplect", [](F &t) { t.testComplect({}); }, "Комплект фурнитуры [] не найден в документации!",
     false, ""},
    {"QuantityOverflow", [](F &t) {
         // KIT is a composite of 30000 P2 each. Three rows of 30000 KIT make 3 x 30000 x 30000 =
         // 2.7e9 pieces of P2, which is past the 32-bit signed limit of 2147483647.
         t.insert("FrnItoI", {{"ID", "KIT"}, {"Item", "P2"}, {"Number", 30000}});
         // The three rows are identical, so the overflow comes from adding up the quantities, not
         // from any single row.
         t.testComplect({{{"Item", "KIT"}, {"Number", 30000}}, {{"Item", "KIT"}, {"Number", 30000}},
                         {{"Item", "KIT"}, {"Number", 30000}}});
     },
     "Переполнение количества артикула в спецификации!"},
    {"TShapedSash", [](F &t) { t.openTypeCode = 403; t.testComplect({}, {{"TFlugelAvailable", 0}}); },
     "Не допускается установка комплекта [T] на T-образную створку!"},
    {"EmptyElement", [](F &t) { t.testComplect({{{"Item", ""}}}); },
     "В БД наборов фурнитуры в комплекте\r\n[Проверочный] содержится пустой элемент!"},
    {"SideLengthNumber", [](F &t) { t.testComplect({{{"FFL1Max", 800}, {"FFL1No", 9}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nдлины стороны, на которую он устанавливается.\r\nНомер 1-ой "
     "расчетной стороны в условиях определен неверно!"},
    {"SecondSideLengthNumber", [](F &t) { t.testComplect({{{"FFL2Min", 1}, {"FFL2No", 0}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nдлины стороны, на которую он устанавливается.\r\nНомер 2-ой "
     "расчетной стороны в условиях определен неверно!"},
    {"RadiusSideNumber", [](F &t) { t.testComplect({{{"FFR2Type", 2}, {"FFR2No", 5}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nрадиуса стороны, на которую он устанавливается.\r\nНомер 2-ой "
     "расчетной стороны в условиях определен неверно!"},
    {"AngleNumber", [](F &t) { t.testComplect({{{"FFAMin", 10}, {"FFANo", 5}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nпараметров угла, на который он устанавливается.\r\nНомер "
     "расчетного угла в условиях определен неверно!"},
    {"CalculationSide1", [](F &t) { t.testComplect({{{"Condition", 8}, {"Side1No", 0}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nкоторый "
     "использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он устанавливается.\r\nНомер 1-ой "
     "расчетной стороны определен неверно!"},
    {"CalculationSide2", [](F &t) { t.testComplect({{{"Condition", 5}, {"Side2No", 7}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nкоторый "
     "использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он устанавливается.\r\nНомер 2-ой "
     "расчетной стороны определен неверно!"},
    {"CalculationAngle", [](F &t) { t.testComplect({{{"Condition", 7}, {"AngleNo", 0}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nкоторый "
     "использует принцип расчета, зависящий от\r\nпараметров угла, на котором он устанавливается.\r\nНомер "
     "расчетного угла определен неверно!"},
    {"ScaleBySideNumber", [](F &t) { t.testComplect({{{"ScaleCondition", 4}, {"ScaleStep", 100}, {"Side2No", 9}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nкоторый "
     "использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он устанавливается.\r\nНомер 2-ой "
     "расчетной стороны определен неверно!"},
    {"ZeroScaleStep", [](F &t) { t.testComplect({{{"ScaleCondition", 1}, {"ScaleStep", 0}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nимеющий "
     "масштабирование и шаг равный нулю!"},
    {"LengthBelowMinimum", [](F &t) { t.testComplect({{{"UseLen", 1}, {"LenFormula", "FB - 730"}, {"MinLen", 171}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nимеющий "
     "недопустимое расчетное значение длины 170,0 (Мин. допустимая длина = 171)!\r\n(Одна из возможных причин - "
     "установлена недопустимая высота ручки при расчете тяги)"},
    {"PartnerArticleOnSingleSash", [](F &t) { t.testComplect({{{"UseIfArt", "G-L"}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определена ссылка на артикул смежной штульповой створки.\r\nКомплект для смежной створки еще не определен. "
     "Установите сначала комплект на соседнюю створку!"},
    {"PartnerSideOnSingleSash", [](F &t) { t.testComplect({{{"FFL21Min", 100}, {"FFL21No", 1}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nдлины стороны смежной створки.\r\nСмежная створка не "
     "установлена. Установите сначала створку."},
    {"PartnerSideNumber", [](F &t) { t.testComplect({{{"FFL22Max", 100}, {"FFL22No", 5}}}); },
     "В БД наборов фурнитуры в комплекте [Проверочный]\r\nсодержится элемент фурнитуры [Деталь 1],\r\nдля которого "
     "определены условия установки, зависящие от\r\nдлины стороны смежной створки.\r\nНомер стороны смежной "
     "створки в условиях определен неверно!",
     true},
    {"NoFittingVariant", [](F &t) { t.testComplect({{{"Item", "GETR"}, {"Condition", 3}, {"Required", 1}}}); },
     "В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры [Привод]!\r\n\r\nИскомый "
     "запрос:\r\nFFBMin <= 90 and FFBMax >= 90 and FFHMin <= 210 and FFHMax >= 210 and ID='GETR' "},
    {"VendorAlertText", [](F &t) {
         // When the required drive has no article, the row's own AlertIfNoArt text becomes the
         // whole message, replacing the standard no-article message.
         t.testComplect({{{"Item", "GETR"}, {"Condition", 1}, {"Required", 1}, {"AlertIfNoArt", u("Нет привода!")}}});
     },
     "Нет привода!"},
    {"NoStrikerSystem", [](F &t) { t.profSys.clear(); },
     "Для комплекта фурнитуры [Подбор ответных планок]\r\nне указана система ответных планок!"},
    {"StrikerNotSupplied", [](F &t) { t.profSys = "S2"; },
     "В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры [Ответная планка]!\r\n\r\n"
     "Искомый запрос:\r\nProfSys = 'S2' and ID='SCHL' "},
    {"ElementMissing", [](F &t) {
         // GHOST gets an article row but no FrnItem row, so looking up the element itself fails,
         // and the message names it by its ID.
         t.insert("FrnArt", {{"ID", "GHOST"}, {"CatalogID", "P1"}});
         t.testComplect({{{"Item", "GHOST"}}});
     },
     "Элемент фурнитуры [GHOST] не найден в документации!"},
    {"EmptyArticle", [](F &t) {
         // E0 exists as an item, but its only article has an empty CatalogID; the message names
         // the element by its Name.
         t.insert("FrnItem", {{"ID", "E0"}, {"Name", u("Пустышка")}});
         t.insert("FrnArt", {{"ID", "E0"}, {"CatalogID", ""}});
         t.testComplect({{{"Item", "E0"}}});
     },
     "В БД артикулов фурнитуры найден пустой\r\nартикул для элемента фурнитуры [Пустышка]!"},
    {"EmptyCompositePart", [](F &t) {
         // Gives composite P2 an empty part; the message names the composite by its item name.
         t.insert("FrnItoI", {{"ID", "P2"}, {"Item", ""}});
         t.testComplect({{{"Item", "P2"}}});
     },
     "В составе составного элемента [Деталь 2] содержится пустой элемент!"},
    {"CompositeElementMissing", [](F &t) {
         // NOEL exists only as a composite in FrnItoI, with no FrnItem row, so the element lookup
         // by ID fails.
         t.insert("FrnItoI", {{"ID", "NOEL"}, {"Item", "P1"}});
         t.testComplect({{{"Item", "NOEL"}}});
     },
     "Элемент фурнитуры [NOEL] не найден в документации!"},
};

// Uses each case's name as the test-name suffix, so a failure names the fault it covers.
INSTANTIATE_TEST_SUITE_P(Faults, EngineErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FittingEngineTest, ABadLengthFormulaNamesTheFormula)
{
    // "FB -" has no right operand, so evaluating the length fails; the message starts with the
    // formula in brackets.
    testComplect({{{"UseLen", 1}, {"LenFormula", "FB -"}}});
    auto position = singleSash();
    const QString message = furnitureError(*position, choice("T"));
    EXPECT_TRUE(message.startsWith(u("Ошибка в формуле [FB -]"))) << message.toStdString();
    EXPECT_FALSE(position->Sash1->Composition);
}

TEST_F(FittingEngineTest, AnArticleMissingFromTheCatalogStopsThePricing)
{
    insert("FrnItem", {{"ID", "E1"}, {"Name", "E1"}});
    // NOWHERE has no Catalog row, so pricing the article fails after the fitting itself was
    // resolved.
    insert("FrnArt", {{"ID", "E1"}, {"CatalogID", "NOWHERE"}});
    testComplect({{{"Item", "E1"}}});
    auto position = singleSash();
    EXPECT_EQ(furnitureError(*position, choice("T")),
              u("В каталоге отсутствуют данные для [NOWHERE]!\r\n(Поиск [Наименование] через [Код])"));
}
