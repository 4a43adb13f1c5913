/*
 * Checks how GStreamer caps turn into the list of capture modes, and how that list is searched and
 * shaped into resolution and frame-rate choices. Most tests are table driven: a _data slot fills
 * rows of short texts, and the slot of the same name fetches each row, calls one function and
 * compares its result, again as text. Caps come in as caps strings and modes as texts such as
 * "YUY2 640x480@30", with a trailing "?" for one that is not verified. GStreamer is initialised
 * once before the tests, since they parse caps and structures from strings.
 */
#include "CaptureFormats.h"
#include "FormatText.h"
#include "GstOwnership.h"
#include "TestRegistry.h"

#include <QTest>

using namespace pavo::app;
using pavo::test::formatFromText;
using pavo::test::formatsFromText;
using pavo::test::formatText;
using pavo::test::formatTexts;

namespace {

// Caps of many exact modes, each listed twice, behind one structure of
// ranges whose largest size beats them all.
QString crowdedCaps(int modes)
{
    // The range reaches 4096×4096, so a limit applied by size before ranges are discarded would
    // give it a place. It stands first in the caps for the same reason: taking the first entries
    // would pick it up too.
    QStringList structures{QStringLiteral("image/jpeg,width=[1,4096],height=[1,4096],framerate=[1/1,120/1]")};
    for (int i = 0; i < modes; ++i) {
        const QString mode =
            QStringLiteral("video/x-raw,format=YUY2,width=%1,height=480,framerate=30/1").arg(200 + 10 * i);
        // The copy makes the row sensitive to when duplicates go: cutting to 40 entries first and
        // merging afterwards would leave just 20 different modes.
        structures << mode << mode;
    }
    return structures.join(QStringLiteral("; "));
}

// Keeps the order of the values, so a comparison with "8,30" checks order as well as content. An
// empty list gives an empty text, which is how the rows express "nothing read".
QString joined(const QList<int> &values)
{
    QStringList texts;
    for (const int value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(','));
}

// The resolution options as "1280×720", a retained one with a "*".
QStringList resolutionTexts(const QVariantList &options)
{
    QStringList texts;
    for (const QVariant &entry : options) {
        // A key missing from the map reads as an empty text or false, so an option without
        // "retained" simply gets no star.
        const QVariantMap option = entry.toMap();
        texts << option.value(QStringLiteral("label")).toString()
                     + (option.value(QStringLiteral("retained")).toBool() ? QStringLiteral("*") : QString());
    }
    return texts;
}

// The frame-rate options as "30 fps NV12", "?" when not verified, "*" when retained.
QStringList fpsTexts(const QVariantList &options)
{
    QStringList texts;
    for (const QVariant &entry : options) {
        const QVariantMap option = entry.toMap();
        // The arguments are filled in by one call, so a percent sign inside a label could not be
        // taken for a later placeholder. An option with no "verified" entry gets the "?", hence an
        // expected text without it also asserts that the option is marked as verified.
        texts << QStringLiteral("%1 %2%3%4")
                     .arg(option.value(QStringLiteral("label")).toString(),
                          option.value(QStringLiteral("pixelFormat")).toString(),
                          option.value(QStringLiteral("verified")).toBool() ? QString() : QStringLiteral("?"),
                          option.value(QStringLiteral("retained")).toBool() ? QStringLiteral("*") : QString());
    }
    return texts;
}

} // namespace

// Qt Test runs the private slots as test functions, apart from initTestCase, which it calls once
// before them, and the _data slots, which it calls to supply rows to their namesakes.
class CaptureFormatsTest : public QObject
{
    Q_OBJECT
private slots:
    // Must come before any caps are parsed, because GStreamer's types are registered here. Null
    // arguments are allowed and mean there is no command line to read.
    void initTestCase() { gst_init(nullptr, nullptr); }

    // Each row pairs a caps string with the modes expected in exact order. That order is larger
    // area first, then pixel format, then higher rate.
    void modesOfTheCaps_data()
    {
        QTest::addColumn<QString>("caps");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("jpeg and raw, largest first")
            << QStringLiteral("image/jpeg,width=1920,height=1080,framerate={30/1,15/1}; "
                              "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1")
            << QStringList{"image/jpeg 1920x1080@30", "image/jpeg 1920x1080@15", "YUY2 640x480@30"};
        // Both spellings of the media type end up as "image/jpeg", so later lookups need to know
        // just one.
        QTest::newRow("image/jpg is jpeg") << QStringLiteral("image/jpg,width=640,height=480,framerate=30/1")
                                           << QStringList{"image/jpeg 640x480@30"};
        // One structure for each case: ranges of sizes, lists of sizes, and a range of rates. None
        // names a single width, height and rate, so none yields a mode. A list of rates is
        // different: in the first row {30/1,15/1} gives one mode per rate.
        QTest::newRow("ranges and size lists describe no mode")
            << QStringLiteral("image/jpeg,width=[320,1920],height=[240,1080],framerate=30/1; "
                              "video/x-raw,format=YUY2,width={640,320},height={480,240},framerate=30/1; "
                              "video/x-raw,format=NV12,width=640,height=480,framerate=[1/1,30/1]")
            << QStringList{};
        // With no format field to name, the media type itself stands in as the pixel format.
        QTest::newRow("raw without a format") << QStringLiteral("video/x-raw,width=1280,height=720,framerate=10/1")
                                              << QStringList{"video/x-raw 1280x720@10"};
        QTest::newRow("one mode per listed format, NV12 before YUY2")
            << QStringLiteral("video/x-raw,format={YUY2,NV12},width=640,height=480,framerate=30/1")
            << QStringList{"NV12 640x480@30", "YUY2 640x480@30"};
        // The comparison is by character code, where "Y" (0x59) comes before "i" (0x69). Ignoring
        // case would put image/jpeg first.
        QTest::newRow("capitals sort before small letters")
            << QStringLiteral("image/jpeg,width=640,height=480,framerate=30/1; "
                              "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1")
            << QStringList{"YUY2 640x480@30", "image/jpeg 640x480@30"};
        QTest::newRow("the same mode twice is listed once")
            << QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=30/1; "
                              "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1")
            << QStringList{"YUY2 640x480@30"};
        // 30000/1001 is about 29.97 and rounds to 30, where it merges with the exact 30/1. 15/2 is
        // 7.5 and rounds up to 8, and 0/1 gives no mode at all.
        QTest::newRow("rates rounded and merged, 0/1 none")
            << QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate={30000/1001,30/1,0/1,15/2}")
            << QStringList{"YUY2 640x480@30", "YUY2 640x480@8"};
        QTest::newRow("other media are skipped")
            << QStringLiteral("video/x-h264,width=1920,height=1080,framerate=30/1; "
                              "video/x-raw,format=YUY2,width=320,height=240,framerate=30/1")
            << QStringList{"YUY2 320x240@30"};
        // 960×960 and 1280×720 both cover 921600 pixels. The tie is left as the caps had it, so
        // the sort has to be stable; this row and its reverse together rule out a hidden tie-break
        // on width.
        QTest::newRow("equal areas keep the device's order")
            << QStringLiteral("video/x-raw,format=YUY2,width=960,height=960,framerate=30/1; "
                              "video/x-raw,format=YUY2,width=1280,height=720,framerate=30/1")
            << QStringList{"YUY2 960x960@30", "YUY2 1280x720@30"};
        QTest::newRow("equal areas keep the device's order, reversed")
            << QStringLiteral("video/x-raw,format=YUY2,width=1280,height=720,framerate=30/1; "
                              "video/x-raw,format=YUY2,width=960,height=960,framerate=30/1")
            << QStringList{"YUY2 1280x720@30", "YUY2 960x960@30"};
        // "EMPTY" parses to valid caps with no structures, so this row passes the check for a
        // parse failure. Null caps are covered separately.
        QTest::newRow("no caps") << QStringLiteral("EMPTY") << QStringList{};

        // A range as large as the device can go takes no place among the 40:
        // the 40 largest exact modes are all listed.
        QStringList largest;
        // Widths run from 640 (i = 44) down to 250 (i = 5), which is 40 modes. The five smallest
        // of the 45, 200 to 240 wide, are the ones cut off.
        for (int i = 44; i >= 5; --i)
            largest << QStringLiteral("YUY2 %1x480@30").arg(200 + 10 * i);
        QTest::newRow("the cut to 40 keeps exact modes") << crowdedCaps(45) << largest;
    }

    void modesOfTheCaps()
    {
        QFETCH(QString, caps);
        QFETCH(QStringList, expected);
        // The UTF-8 bytes are a temporary that lives until the end of this statement, long enough
        // for parsing. A malformed string gives null, which the next check turns into a failure of
        // that row.
        const pavo::video::GstPtr<GstCaps> parsed = pavo::video::adopt(gst_caps_from_string(caps.toUtf8().constData()));
        QVERIFY(parsed);
        const QVariantList formats = captureFormatsFromCaps(parsed.get());
        QCOMPARE(formatTexts(formats), expected);
        // The id equals the position in the finished list, so it has to be assigned after sorting,
        // merging and cutting.
        for (int i = 0; i < formats.size(); ++i)
            QCOMPARE(formats.at(i).toMap().value(QStringLiteral("id")).toInt(), i);
    }

    // A mode read from the device carries what the pickers show and what
    // its source is started with.
    void aModeCarriesItsLabelAndSourceCaps()
    {
        // The rate is deliberately not a whole number: 30000/1001 must show as 30 in the label and
        // also appear as 30/1 in the source caps, not as the device's own fraction.
        const pavo::video::GstPtr<GstCaps> parsed = pavo::video::adopt(
            gst_caps_from_string("video/x-raw,format=YUY2,width=640,height=480,framerate=30000/1001"));
        const QVariantList formats = captureFormatsFromCaps(parsed.get());
        // A failed comparison leaves the function here, so first() below is never called on an
        // empty list.
        QCOMPARE(formats.size(), 1);
        const QVariantMap format = formats.first().toMap();
        QCOMPARE(format.value(QStringLiteral("label")).toString(), QStringLiteral("640×480 @ 30fps (YUY2)"));
        QCOMPARE(format.value(QStringLiteral("caps")).toString(),
                 QStringLiteral("video/x-raw,format=YUY2,width=640,height=480,framerate=30/1"));
        QCOMPARE(format.value(QStringLiteral("verified")).toBool(), true);
    }

    void noDeviceOrCapsGiveNoModes()
    {
        QVERIFY(enumerateCaptureFormats(nullptr).isEmpty());
        QVERIFY(captureFormatsFromCaps(nullptr).isEmpty());
    }

    // The field column is the text of one caps value, the reader column picks the function that
    // reads it, and the expected column is the result joined with commas. An empty expected text
    // stands for nothing read.
    void capsValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");

        QTest::newRow("string") << "(string)YUY2" << "strings" << "YUY2";
        QTest::newRow("string list") << "{ YUY2, NV12 }" << "strings" << "YUY2,NV12";
        QTest::newRow("string array") << "< YUY2, NV12 >" << "strings" << "YUY2,NV12";
        QTest::newRow("empty string") << "(string)\"\"" << "strings" << "";
        QTest::newRow("no string") << "(int)3" << "strings" << "";
        QTest::newRow("int") << "(int)640" << "ints" << "640";
        // A range reads as its two ends, just as a list of two values would. The caller therefore
        // needs isCapsRangeValue to tell "320 to 1920" from "320 or 1920".
        QTest::newRow("int range") << "[ 320, 1920 ]" << "ints" << "320,1920";
        QTest::newRow("int list") << "{ 640, 320 }" << "ints" << "640,320";
        QTest::newRow("int64") << "(gint64)1280" << "ints" << "1280";
        // 4294967936 is 2^32 + 640. Cutting it to 32 bits would give a believable width of 640, so
        // a value that does not fit must be dropped, not narrowed.
        QTest::newRow("int64 beyond int") << "(gint64)4294967936" << "ints" << "";
        QTest::newRow("no int") << "(fraction)30/1" << "ints" << "";
        QTest::newRow("ntsc rate") << "(fraction)30000/1001" << "rates" << "30";
        QTest::newRow("half rounds up") << "(fraction)15/2" << "rates" << "8";
        // 1/3 would round to 0, which stands for no rate, so a positive rate is raised to 1. A
        // true 0/1, in the next row, still gives nothing.
        QTest::newRow("at least 1") << "(fraction)1/3" << "rates" << "1";
        QTest::newRow("zero rate") << "(fraction)0/1" << "rates" << "";
        QTest::newRow("fraction range") << "(fraction)[ 15/2, 30000/1001 ]" << "rates" << "8,30";
        QTest::newRow("fraction list") << "{ (fraction)30/1, (fraction)15/1 }" << "rates" << "30,15";
        // Rates are read from fractions alone; plain integers are not taken as frames per second,
        // even where the numbers would look right.
        QTest::newRow("int range is no rate") << "[ 1, 30 ]" << "rates" << "";
        QTest::newRow("int range is a range") << "[ 1, 30 ]" << "range" << "true";
        QTest::newRow("fraction range is a range") << "(fraction)[ 1/1, 30/1 ]" << "range" << "true";
        QTest::newRow("fraction is no range") << "(fraction)30/1" << "range" << "false";
        QTest::newRow("list is no range") << "{ 1, 2 }" << "range" << "false";
    }

    void capsValues()
    {
        QFETCH(QString, field);
        // The names "strings", "ints" and "rates" select their readers; any other text ends in the
        // range check, which answers "true" or "false".
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        // The value is wrapped as field v of a structure named s, so GStreamer's own parser builds
        // the GValue with the type written in the row.
        const pavo::video::GstStructurePtr structure(
            gst_structure_from_string(QStringLiteral("s, v=%1").arg(field).toUtf8().constData(), nullptr));
        QVERIFY2(structure, qPrintable(field));
        // The value belongs to the structure and is only borrowed here, so the structure has to
        // outlive the reads below.
        const GValue *value = gst_structure_get_value(structure.get(), "v");
        QString read;
        if (reader == QLatin1String("strings"))
            read = readCapsStrings(value).join(QLatin1Char(','));
        else if (reader == QLatin1String("ints"))
            read = joined(readCapsInts(value));
        else if (reader == QLatin1String("rates"))
            read = joined(readCapsFrameRates(value));
        else
            read = isCapsRangeValue(value) ? QStringLiteral("true") : QStringLiteral("false");
        QCOMPARE(read, expected);
    }

    // A field absent from a structure comes back from gst_structure_get_value as null, so with
    // null accepted, callers can pass a lookup's result straight to these readers.
    void missingCapsValuesReadAsNothing()
    {
        QVERIFY(readCapsStrings(nullptr).isEmpty());
        QVERIFY(readCapsInts(nullptr).isEmpty());
        QVERIFY(readCapsFrameRates(nullptr).isEmpty());
        QVERIFY(!isCapsRangeValue(nullptr));
    }

    // The input may be a media type, a bare format name or a piece of caps text, and each is
    // reduced to the short name shown to the user.
    void displayPixelFormats_data()
    {
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<QString>("expected");
        QTest::newRow("jpeg media") << "image/jpeg" << "MJPEG";
        QTest::newRow("jpeg any case") << "Jpeg" << "MJPEG";
        QTest::newRow("mjpeg") << "mjpeg" << "MJPEG";
        QTest::newRow("raw caps text") << "video/x-raw,format=nv12" << "NV12";
        // The format is found by its field name, not its position, and the spaces around the
        // fields are dropped. The result is put in capitals.
        QTest::newRow("raw caps text with spaces") << "video/x-raw, width=640 , format=yuy2" << "YUY2";
        QTest::newRow("raw alone") << "video/x-raw" << "RAW";
        QTest::newRow("raw without format") << "video/x-raw,width=640" << "RAW";
        QTest::newRow("format name") << "yuy2" << "YUY2";
        // Media that is neither JPEG nor raw passes through unchanged, without the change to
        // capitals that a bare format name gets.
        QTest::newRow("other media") << "image/png" << "image/png";
        QTest::newRow("empty") << "" << "";
    }

    void displayPixelFormats()
    {
        QFETCH(QString, pixelFormat);
        QFETCH(QString, expected);
        QCOMPARE(displayPixelFormat(pixelFormat), expected);
    }

    // One mode map feeds both functions: the label uses the display name of the pixel format,
    // while the caps use the media type, so "MJPEG" and "image/jpeg" lead to the same texts for
    // the same mode.
    void labelsAndSourceCaps_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("caps");
        QTest::newRow("jpeg") << "image/jpeg 1920x1080@30" << QStringLiteral("1920×1080 @ 30fps (MJPEG)")
                              << "image/jpeg,width=1920,height=1080,framerate=30/1";
        QTest::newRow("MJPEG") << "MJPEG 1280x720@30" << QStringLiteral("1280×720 @ 30fps (MJPEG)")
                               << "image/jpeg,width=1280,height=720,framerate=30/1";
        QTest::newRow("raw format") << "YUY2 640x480@15" << QStringLiteral("640×480 @ 15fps (YUY2)")
                                    << "video/x-raw,format=YUY2,width=640,height=480,framerate=15/1";
        QTest::newRow("raw without format") << "video/x-raw 1280x720@10" << QStringLiteral("1280×720 @ 10fps (RAW)")
                                            << "video/x-raw,width=1280,height=720,framerate=10/1";
        QTest::newRow("raw caps text") << "video/x-raw,format=NV12 640x480@30"
                                       << QStringLiteral("640×480 @ 30fps (NV12)")
                                       << "video/x-raw,format=NV12,width=640,height=480,framerate=30/1";
        // A zero rate or size still gets a label, with the zero shown, but its caps are empty, so
        // an unusable mode never yields a caps string to start a source with.
        QTest::newRow("no rate") << "YUY2 640x480@0" << QStringLiteral("640×480 @ 0fps (YUY2)") << "";
        QTest::newRow("no size") << "YUY2 0x480@30" << QStringLiteral("0×480 @ 30fps (YUY2)") << "";
    }

    void labelsAndSourceCaps()
    {
        QFETCH(QString, format);
        QFETCH(QString, label);
        QFETCH(QString, caps);
        const QVariantMap map = formatFromText(format);
        QCOMPARE(captureFormatLabel(map), label);
        QCOMPARE(captureFormatCaps(map), caps);
    }

    // Size and rate alone are not enough for caps, because the media type comes from the pixel
    // format. A label is still made from an empty map, with missing numbers read as 0 and the
    // missing name left blank between the brackets.
    void aFormatWithoutPixelFormatHasNoCaps()
    {
        const QVariantMap format{{"width", 640}, {"height", 480}, {"fps", 30}};
        QCOMPARE(captureFormatCaps(format), QString());
        QCOMPARE(captureFormatLabel({}), QStringLiteral("0×0 @ 0fps ()"));
    }

    // Every row searches for 640×480 at 30 fps, which is fixed in the test itself. Size and rate
    // must match exactly; the pixel format is a preference that can give way.
    void lookups_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("pixelFormat");
        QTest::addColumn<QString>("expected");
        const QStringList both{"image/jpeg 640x480@30", "NV12 640x480@30"};
        QTest::newRow("the pixel format asked for") << both << "NV12" << "NV12 640x480@30";
        QTest::newRow("letter case ignored") << both << "nv12" << "NV12 640x480@30";
        // Without a preference the first match in list order wins. NV12 would sort before
        // image/jpeg, so this lookup does not sort, unlike the frame-rate options.
        QTest::newRow("any pixel format when none is asked for") << both << "" << "image/jpeg 640x480@30";
        QTest::newRow("another pixel format of that mode") << QStringList{"NV12 640x480@30"} << "image/jpeg"
                                                           << "NV12 640x480@30";
        QTest::newRow("MJPEG finds image/jpeg") << QStringList{"YUY2 640x480@15", "image/jpeg 640x480@30"} << "MJPEG"
                                                << "image/jpeg 640x480@30";
        QTest::newRow("not verified") << QStringList{"NV12 640x480@30?"} << "NV12" << "";
        // One format has the right size and the other the right rate, but neither has both, and no
        // nearest match is offered in their place.
        QTest::newRow("no such size and rate") << QStringList{"NV12 640x480@15", "NV12 320x240@30"} << "" << "";
    }

    void lookups()
    {
        QFETCH(QStringList, formats);
        QFETCH(QString, pixelFormat);
        QFETCH(QString, expected);
        QCOMPARE(formatText(findVerifiedFormat(formatsFromText(formats), 640, 480, 30, pixelFormat)), expected);
    }

    void resolutionOptions_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("expected");
        // Both sizes have 921600 pixels, and here the wider one goes first whatever the input
        // order. The mode list differs: it leaves such ties in the device's order.
        QTest::newRow("equal area, wider first") << QStringList{"YUY2 960x960@30", "YUY2 1280x720@30"} << ""
                                                 << QStringList{QStringLiteral("1280×720"), QStringLiteral("960×960")};
        QTest::newRow("one entry per size, largest first")
            << QStringList{"YUY2 640x480@30", "image/jpeg 1920x1080@30", "image/jpeg 1920x1080@15", "NV12 640x480@15"}
            << "image/jpeg 1920x1080@30" << QStringList{QStringLiteral("1920×1080"), QStringLiteral("640×480")};
        QTest::newRow("unverified and sizeless formats are not offered")
            << QStringList{"YUY2 1920x1080@30?", "YUY2 0x480@30", "YUY2 640x480@30"} << ""
            << QStringList{QStringLiteral("640×480")};
        // The size in use stays selectable although no format offers it, and is marked as
        // retained. The offered sizes follow in their usual order.
        QTest::newRow("a current size not offered is kept first")
            << QStringList{"YUY2 640x480@30", "YUY2 1280x720@30"} << "YUY2 1600x1200@30"
            << QStringList{QStringLiteral("1600×1200*"), QStringLiteral("1280×720"), QStringLiteral("640×480")};
        QTest::newRow("no formats, a current size") << QStringList{} << "YUY2 1600x1200@30"
                                                    << QStringList{QStringLiteral("1600×1200*")};
        QTest::newRow("no formats, no current") << QStringList{} << "" << QStringList{};
    }

    void resolutionOptions()
    {
        QFETCH(QStringList, formats);
        QFETCH(QString, current);
        QFETCH(QStringList, expected);
        const QVariantList options = captureResolutionOptions(formatsFromText(formats), formatFromText(current));
        QCOMPARE(resolutionTexts(options), expected);
    }

    // Width and height are the size already chosen, and the current format may be of another size.
    // Just the rates belonging to the chosen size are expected.
    void fpsOptions_data()
    {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("expected");
        // The rates are listed lowest first so that the expected order must come from sorting, and
        // the 60 fps entry would appear if the size were not checked.
        const QStringList hd{"YUY2 1280x720@15", "YUY2 1280x720@30", "YUY2 640x480@60"};
        // Two pixel formats share this size and rate, yet one option is expected. NV12 is chosen
        // by character order although image/jpeg comes first in the list.
        QTest::newRow("the pixel format that sorts first")
            << QStringList{"image/jpeg 640x480@30", "NV12 640x480@30"} << "" << 640 << 480
            << QStringList{"30 fps NV12"};
        QTest::newRow("rates of that size, highest first")
            << hd << "" << 1280 << 720 << QStringList{"30 fps YUY2", "15 fps YUY2"};
        // 25 stands ahead of 30, so a retained rate is placed in front and not sorted in with the
        // others. It keeps its own pixel format, MJPEG, although the offered ones are YUY2.
        QTest::newRow("the current rate is kept first")
            << hd << "MJPEG 1280x720@25" << 1280 << 720 << QStringList{"25 fps MJPEG*", "30 fps YUY2", "15 fps YUY2"};
        QTest::newRow("the current rate of another size is not added")
            << hd << "MJPEG 640x480@25" << 1280 << 720 << QStringList{"30 fps YUY2", "15 fps YUY2"};
        // The rate in use is among the offered ones, so it stays in its sorted place and carries
        // no retained mark.
        QTest::newRow("an offered current rate is not repeated")
            << hd << "YUY2 1280x720@30" << 1280 << 720 << QStringList{"30 fps YUY2", "15 fps YUY2"};
        QTest::newRow("unverified rates are not offered")
            << QStringList{"YUY2 640x480@60?", "YUY2 640x480@30", "YUY2 640x480@0"} << "" << 640 << 480
            << QStringList{"30 fps YUY2"};
        // A width of 0 means no size is chosen, so the list is empty and not even the current rate
        // is kept.
        QTest::newRow("no size") << hd << "YUY2 1280x720@25" << 0 << 720 << QStringList{};
    }

    void fpsOptions()
    {
        QFETCH(QStringList, formats);
        QFETCH(QString, current);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QStringList, expected);
        const QVariantList options = captureFpsOptions(formatsFromText(formats), width, height, formatFromText(current));
        QCOMPARE(fpsTexts(options), expected);
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its moc output has to be included after
// the definition; without it the class's meta-object, which Qt Test uses to find the slots, would
// be undefined at link time.
PAVO_REGISTER_TEST(CaptureFormatsTest);
#include "tst_captureformats.moc"
