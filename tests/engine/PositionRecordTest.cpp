/*
 * Checks how a position is saved, backed up, restored, copied and read from older stream versions.
 * Most tests compare whole SaveToStream records, so any stored field that differs shows up. Extra
 * checks cover the back-pointers a byte record cannot show: the sash's construction, the
 * composition's sash, a line's owner, and side endpoints. Damaged or forged streams must raise
 * Error and leave the position as it was. Fixture tests build sashes and furniture through
 * EngineFixture, and format tests use a bare TzxfConstruction.
 */
#include "EngineFixture.h"

#include "core/Error.h"
#include "core/SpecStream.h"
#include "engine/PositionVersion.h"

using namespace zxf;

namespace {

// Shorthand for the UTF-8 literals holding Cyrillic text.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Every stored value of two positions, compared through their records.
QByteArray record(const TzxfConstruction &position)
{
    SpecStream stream;
    position.SaveToStream(stream);
    return stream.data();
}

// Compares the sides of two sashes. b's endpoints must point at b's own points, wrapping around:
// with 4 points, side 3 ends at point 0.
void expectSameSides(const TzxfFlugel &a, const TzxfFlugel &b)
{
    ASSERT_EQ(a.SideCount(), b.SideCount());
    for (int i = 0; i < a.SideCount(); ++i) {
        // Checks b's pointers, not a's, so a copy whose sides still point into its source fails.
        EXPECT_EQ(b.Sides[i]->StartPoint, b.Points[i].get());
        EXPECT_EQ(b.Sides[i]->EndPoint, b.Points[(i + 1) % b.PointCount()].get());
        EXPECT_EQ(a.Sides[i]->Centre, b.Sides[i]->Centre);
        EXPECT_EQ(a.Sides[i]->HandlePoint, b.Sides[i]->HandlePoint);
    }
}

} // namespace

using PositionRecord = EngineFixture;

TEST_F(PositionRecord, BackupAndRestoreRoundTripAComputedPositionExactly)
{
    auto position = twoSashes(700, 800, 2100, true);
    position->PosNo = "001";
    position->Name = u("Окно штульповое");
    position->Count = 3;
    position->ObjectType = 1;
    position->Extra = QStringList{"a", u("б")};
    context().SeparateLines = true; // keeps traces, so they are stored too
    setFurniture(*position, choice("K-DK"), choice("K-DK", "K-H"));
    position->Sash2->Composition->Properties = QStringList{"0=1231", "1=1241"};
    position->Sash2->Composition->ExtraComplects = QStringList{"K9"};
    // Reserved fields get values other than zero so the round trip has to carry them too.
    position->Sash2->Composition->ImagesReserved = 17;
    position->Sash1->Materials.front().Reserved4 = 2.5f;
    const QByteArray before = record(*position);

    SpecStream backup;
    // The backup is written before the edits below and read back by Restore, which must undo all
    // of them.
    position->Backup(backup);
    // Change everything a failed edit could touch, then restore.
    position->PosNo = "999";
    position->SashLayout = 2;
    position->SetShape(ShapeRecord{400, 400, 5, 0, 0, 0, 0}, 0);
    setFurniture(*position, choice("K-DK"));
    position->Restore(backup);

    EXPECT_EQ(record(*position), before);
    EXPECT_EQ(position->PosNo, "001");
    EXPECT_EQ(position->SashLayout, 1);
    // Restored sashes, compositions and lines must point back at their restored owners, not at
    // objects from before.
    EXPECT_EQ(position->Sash1->Construction, position.get());
    ASSERT_TRUE(position->Sash2->Composition);
    EXPECT_EQ(position->Sash2->Composition->Sash, position->Sash2.get());
    EXPECT_EQ(position->Sash2->Composition->Items.front().Trace.isEmpty(), false);
    EXPECT_EQ(position->Sash2->Composition->Items.front().Owner, position->Sash2->Composition.get());
    EXPECT_EQ(position->Sash2->Materials.front().Code, position->Sash2->Composition->Items.front().Article);
}

// Furniture added after the backup must go on restore, together with its materials and its cost,
// which returns to zero.
TEST_F(PositionRecord, RestoreRemovesACompositionTheBackupDidNotHave)
{
    auto position = singleSash();
    SpecStream backup;
    position->Backup(backup);
    setFurniture(*position, choice("K-DK"));
    ASSERT_TRUE(position->Sash1->Composition);
    position->Restore(backup);
    EXPECT_FALSE(position->Sash1->Composition);
    EXPECT_TRUE(position->Sash1->Materials.empty());
    EXPECT_EQ(position->Cost.raw(), 0);
}

TEST_F(PositionRecord, AssignFromCopiesEverythingButTheOwner)
{
    auto source = singleSash(1000, 1400);
    source->PosNo = "7";
    setFurniture(*source, choice("K-DK"));
    TzxfConstruction copy;
    // AssignFrom must make a deep copy: its sides point at its own points and its sash at the
    // copy.
    copy.AssignFrom(*source);
    EXPECT_EQ(record(copy), record(*source));
    expectSameSides(*source->Sash1, *copy.Sash1);
    EXPECT_EQ(copy.Sash1->Construction, &copy);
    EXPECT_EQ(copy.Cost, source->Cost);
    // The copy is independent of its source.
    source->Sash1->Composition->Items.clear();
    EXPECT_GT(copy.Sash1->Composition->Count(), 0);
}

TEST_F(PositionRecord, DamagedBackupsRaiseTheRestoreMessageAndChangeNothing)
{
    auto position = singleSash();
    setFurniture(*position, choice("K-DK"));
    const QByteArray before = record(*position);

    SpecStream good;
    position->Backup(good);
    // Three damaged streams: the last 5 bytes missing, only the first 40 bytes, and no bytes. Each
    // must fail without applying part of the record.
    const QByteArray cuts[] = {good.data().left(good.size() - 5), good.data().left(40), QByteArray()};
    for (const QByteArray &cut : cuts) {
        SpecStream damaged(cut);
        try {
            position->Restore(damaged);
            FAIL() << "a record cut at " << cut.size() << " bytes must not restore";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u("Ошибка восстановления объекта из резервной копии!\r\n(")))
                << e.message().toStdString();
        }
        EXPECT_EQ(record(*position), before);
    }
}

TEST(PositionRecordFormat, ASideCountAboveThePointCountIsRefused)
{
    TzxfConstruction empty;
    SpecStream stream;
    empty.SaveToStream(stream);
    // Each empty sash is five 16-byte records: points, sides, dorn code, composition flag,
    // materials. Make Sash1 claim one side without any point.
    QByteArray data = stream.data();
    // An empty position ends with two sashes of 5 records each. Going back 10 records reaches
    // Sash1's points record, and one record more reaches its sides record. With 16-byte records,
    // that is size - 160 + 16.
    const qsizetype sash1Sides = data.size() - 2 * 5 * SpecStream::RecordSize + SpecStream::RecordSize;
    data[sash1Sides + 8] = 1;
    // Padding gives the reader bytes for a side, so it fails on the count check and not at the end
    // of the data.
    data.append(QByteArray(256, '\0')); // room enough for one side record
    SpecStream forged(data);
    try {
        empty.Restore(forged);
        FAIL();
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u("Число сторон створки (1) больше числа ее вершин (0)!")))
            << e.message().toStdString();
    }
    EXPECT_EQ(empty.Sash1->SideCount(), 0);
}

TEST_F(PositionRecord, OldRecordsReadByTheirVersion)
{
    // A position written by a version of 10.12.2008: two discarded texts, a backset code for
    // both sashes, and fitting lines of article, length and quantity only.
    SpecStream old;
    // The stream is written by hand in the old layout. Reading it with that version's key must
    // consume exactly these bytes.
    old.writeBoolean(true);
    old.writeString("002");
    old.writeString(u("Старое окно"));
    old.writeInt32(2);
    old.writeByte(0);
    old.writeString("100");
    old.writeString("S1");
    old.writeString("WH");
    old.writeString("legacy 1");
    old.writeString("legacy 2");
    old.writeInt32(101); // FalzCode
    // One backset is written for the whole position, and reading it must give it to both sashes.
    old.writeInt32(205); // backset of the whole position
    old.writeInt32(301);
    old.writeReal(68);
    old.writeReal(78);
    old.writeInt32(401);
    // Raw 1234500 reads as "123.4500", so money keeps four decimal places.
    old.writeMoney(Money::fromRaw(1234500));
    old.writeLines({});
    old.writeByte(2);
    // Sash1: one point, one side, a composition with one line, no materials.
    old.writeInt32(1);
    old.writeInt32(10);
    old.writeInt32(20);
    old.writeInt32(1);
    for (int i = 0; i < 4; ++i)
        old.writeReal(0);
    old.writeBoolean(false);
    old.writeInt32(-1);
    old.writeBoolean(false);
    old.writeBoolean(false);
    old.writeBoolean(false);
    old.writeInt32(0);
    old.writeInt32(0);
    old.writeInt32(0);
    old.writeBoolean(true);
    for (int i = 0; i < 6; ++i)
        old.writeString(i == 3 ? QStringLiteral("K-DK") : QString());
    old.writeInt32(0);
    old.writeBoolean(false);
    for (int i = 0; i < 4; ++i)
        old.writeString(QString());
    for (int i = 0; i < 9; ++i) // images, reserved, screen colours, reserved
        old.writeInt32(0);
    old.writeLines({});
    old.writeLines({});
    // One line: article "G-L", length 0, quantity 4.
    old.writeInt32(1);
    old.writeString("G-L");
    old.writeReal(0);
    old.writeInt32(4);
    old.writeInt32(0); // materials
    // Sash2: empty.
    old.writeInt32(0);
    old.writeInt32(0);
    old.writeBoolean(false);
    old.writeInt32(0);

    TzxfConstruction position;
    old.rewind();
    position.LoadFromStream(old, VersionKey("10.12.2008"));
    EXPECT_TRUE(old.atEnd());
    EXPECT_EQ(position.Name, u("Старое окно"));
    EXPECT_EQ(position.FalzCode, 101);
    EXPECT_EQ(position.StulpCode, 301);
    EXPECT_EQ(position.Sash1->DornCode, 205);
    EXPECT_EQ(position.Sash2->DornCode, 205);
    EXPECT_EQ(position.Cost.toString(), "123.4500");
    ASSERT_TRUE(position.Sash1->Composition);
    ASSERT_EQ(position.Sash1->Composition->Count(), 1);
    EXPECT_EQ(position.Sash1->Composition->Items[0].Quantity, 4);
    EXPECT_EQ(position.Sash1->Sides[0]->EndPoint, position.Sash1->Points[0].get());
}

TEST(PositionVersionKey, KeysOfDayMonthYearTexts)
{
    // Day and month may be written with or without a leading zero. A text without a year, or with
    // a character that is not a digit, throws Error. An earlier date gives a lower key.
    EXPECT_EQ(VersionKey("26.12.2019"), PositionVersions::V26_12_2019);
    EXPECT_EQ(VersionKey("1.1.2019"), VersionKey("01.01.2019"));
    EXPECT_LT(VersionKey("10.12.2008"), PositionVersions::V10_12_2009);
    EXPECT_THROW(VersionKey("26.12"), Error);
    EXPECT_THROW(VersionKey("2a.12.2019"), Error);
}
