// The panel's logic without widgets: firmware chunks, log pages, stream URLs, network settings
// check, names, the backup file and the address-change command.

#include "ipcard/panel/FirmwareChunkPlan.h"
#include "ipcard/panel/IpCardAddressing.h"
#include "ipcard/panel/LogPaging.h"
#include "ipcard/panel/NetworkSettingsCheck.h"
#include "ipcard/panel/StreamUrlTemplates.h"
#include "ipcard/panel/VideoSourceBackupFile.h"
#include "ipcard/panel/VideoSourceNameRule.h"

#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

using namespace com::kiv::protobuf;

class TestPanelUnits : public QObject
{
    Q_OBJECT
private slots:
    void chunkPlan_data();
    void chunkPlan();
    void chunkBodies();
    void logPages_data();
    void logPages();
    void logRows();
    void streamUrls_data();
    void streamUrls();
    void networkSettings_data();
    void networkSettings();
    void names_data();
    void names();
    void backupFileRoundTrip();
    void backupFileRefusals_data();
    void backupFileRefusals();
    void addressChangeCommand();
};

void TestPanelUnits::chunkPlan_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("chunks");
    QTest::addColumn<int>("firstNumber");
    QTest::newRow("one byte") << qint64(1) << "fw.bin" << int(FirmwareChunkPlan::None) << 1 << 0;
    QTest::newRow("one full chunk") << qint64(10240) << "fw.bin" << int(FirmwareChunkPlan::None) << 1 << 0;
    QTest::newRow("one byte over") << qint64(10241) << "fw.bin" << int(FirmwareChunkPlan::None) << 2 << 1;
    QTest::newRow("last numberable")
        << FirmwareChunkPlan::MaxFileSize << "fw.bin" << int(FirmwareChunkPlan::None) << 65536 << 65535;
    QTest::newRow("beyond 16-bit numbers")
        << FirmwareChunkPlan::MaxFileSize + 1 << "fw.bin" << int(FirmwareChunkPlan::FileTooLarge) << 65537 << 0;
    QTest::newRow("empty") << qint64(0) << "fw.bin" << int(FirmwareChunkPlan::EmptyFile) << 0 << 0;
    QTest::newRow("latin-1 name") << qint64(5) << "fw-ä.bin" << int(FirmwareChunkPlan::None) << 1 << 0;
    QTest::newRow("name beyond latin-1") << qint64(5) << "固件.bin" << int(FirmwareChunkPlan::NameNotLatin1) << 1 << 0;
}

void TestPanelUnits::chunkPlan()
{
    QFETCH(qint64, size);
    QFETCH(QString, name);
    QFETCH(int, problem);
    const FirmwareChunkPlan plan(name, size);
    QCOMPARE(int(plan.problem()), problem);
    if (problem != FirmwareChunkPlan::None)
        return;
    QTEST(plan.chunkCount(), "chunks");
    QTEST(int(plan.chunkNumber(0)), "firstNumber");
    QCOMPARE(int(plan.chunkNumber(plan.chunkCount() - 1)), 0);
}

void TestPanelUnits::chunkBodies()
{
    const FirmwareChunkPlan plan(QStringLiteral("fw-ä.bin"), 0x01020304);
    QCOMPARE(plan.startBody(), QByteArray("fw-\xe4.bin\x01\x02\x03\x04"));
    QCOMPARE(FirmwareChunkPlan::chunkBody(0x0102, "abc"), QByteArray("\x01\x02\x00\x03" "abc", 7));
}

void TestPanelUnits::logPages_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("none") << 0 << 0 << 0;
    QTest::newRow("one page") << 16 << 1 << 16;
    QTest::newRow("three pages") << 33 << 3 << 1;
}

void TestPanelUnits::logPages()
{
    QFETCH(int, entries);
    QFETCH(int, pages);
    LogSearchResponse response;
    for (int i = 0; i < entries; ++i)
        response.add_logs()->set_content(std::to_string(i));
    LogPaging paging;
    paging.setEntries(response);
    QCOMPARE(paging.count(), entries);
    QCOMPARE(paging.pageCount(), pages);
    QCOMPARE(paging.pageLabel(), QStringLiteral("1/%1").arg(pages));
    QVERIFY(!paging.previousPage());   // "<" on the first page stays there
    while (paging.nextPage()) {
    }
    QCOMPARE(paging.page(), qMax(0, pages - 1));
    QVERIFY(!paging.nextPage());       // ">" on the last page stays there
    QTEST(int(paging.rows().size()), "lastPageRows");
    if (entries > 0)
        QCOMPARE(paging.rows().first().number, QStringLiteral("1"));   // numbered on each page
}

void TestPanelUnits::logRows()
{
    LogSearchResponse response;
    Log* entry = response.add_logs();
    entry->set_type(Log::Operation);
    entry->set_datatime(1704067200000ULL + 3723000);   // 2024-01-01 01:02:03 UTC
    entry->set_content("重启");
    response.add_logs()->set_type(Log::E_LogType(7));
    LogPaging paging;
    paging.setEntries(response);
    const QVector<LogPaging::Row> rows = paging.rows();
    QCOMPARE(rows[0].type, QStringLiteral("Operation"));
    QCOMPARE(rows[0].time, QStringLiteral("2024-01-01 01:02:03"));
    QCOMPARE(rows[0].content, QStringLiteral("重启"));
    QCOMPARE(rows[1].type, QString());   // a type the schema does not name
    QCOMPARE(LogPaging::typeName(Log::All), QStringLiteral("All"));
}

void TestPanelUnits::streamUrls_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("sub");
    const QString none;
    QTest::newRow("ONVIF") << 0 << "pw" << none << none;
    QTest::newRow("RTSP") << 1 << "pw" << "rtsp://u:pw@127.0.60.9:554/h264/ch3/main/av_stream"
                          << "rtsp://u:pw@127.0.60.9:554/h264/ch3/sub/av_stream";
    QTest::newRow("DAHUA, empty password")
        << 2 << "" << "rtsp://u:@127.0.60.9:554/cam/realmonitor?channel=3&subtype=0"
        << "rtsp://u:@127.0.60.9:554/cam/realmonitor?channel=3&subtype=1";
    QTest::newRow("HUAWEI") << 3 << "pw" << "rtsp://u:pw@127.0.60.9:554/LiveMedia/ch3/Media1"
                            << "rtsp://u:pw@127.0.60.9:554/LiveMedia/ch3/Media2";
    QTest::newRow("XIONGMAI, login in the path")
        << 4 << "pw" << "rtsp://127.0.60.9:554/user=u&password=pw&channel=3&stream=0.sdp?real_stream"
        << "rtsp://127.0.60.9:554/user=u&password=pw&channel=3&stream=1.sdp?real_stream";
    QTest::newRow("SUNELL") << 5 << "pw" << "rtsp://u:pw@127.0.60.9:554/snl/live/3/1"
                            << "rtsp://u:pw@127.0.60.9:554/snl/live/3/2";
    QTest::newRow("TOPSEE") << 6 << "pw" << "rtsp://u:pw@127.0.60.9:554/mpeg4" << "rtsp://u:pw@127.0.60.9:554/mpeg4cif";
    QTest::newRow("SAMSUNG, main only") << 7 << "pw" << "rtsp://u:pw@127.0.60.9:554/profile2/media.smp" << none;
    QTest::newRow("SONY") << 8 << "pw" << "rtsp://u:pw@127.0.60.9:554/media/video1" << "rtsp://u:pw@127.0.60.9:554/media/video2";
    QTest::newRow("OTHER") << 9 << "pw" << none << none;
    QTest::newRow("placeholder in password stays")
        << 1 << "a%1%5" << "rtsp://u:a%1%5@127.0.60.9:554/h264/ch3/main/av_stream"
        << "rtsp://u:a%1%5@127.0.60.9:554/h264/ch3/sub/av_stream";
}

void TestPanelUnits::streamUrls()
{
    QFETCH(int, type);
    QFETCH(QString, password);
    StreamUrlInputs inputs;
    inputs.type = type;
    inputs.address = QStringLiteral("127.0.60.9");
    inputs.channel = 3;
    inputs.user = QStringLiteral("u");
    inputs.password = password;
    inputs.mediaPort = 554;
    auto filled = [&inputs](const QString& pattern) {
        return pattern.isEmpty() ? QString() : StreamUrlTemplates::fill(pattern, inputs);
    };
    QTEST(filled(StreamUrlTemplates::mainTemplate(type)), "main");
    QTEST(filled(StreamUrlTemplates::subTemplate(type)), "sub");
}

void TestPanelUnits::networkSettings_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("dns2");
    QTest::addColumn<int>("problem");
    const int ok = int(NetworkSettingsProblem::None);
    const int invalid = int(NetworkSettingsProblem::InvalidAddress);
    const int outside = int(NetworkSettingsProblem::GatewayOutsideNetwork);
    QTest::newRow("same /24") << "127.14.1.5" << "255.255.255.0" << "127.14.1.1" << "127.0.0.53" << ok;
    QTest::newRow("other /24") << "192.168.2.5" << "255.255.255.0" << "192.168.1.1" << "127.0.0.53" << outside;
    QTest::newRow("/16 reaches the gateway") << "10.20.2.5" << "255.255.0.0" << "10.20.1.1" << "127.0.0.53" << ok;
    QTest::newRow("/16 outside") << "10.21.2.5" << "255.255.0.0" << "10.20.1.1" << "127.0.0.53" << outside;
    QTest::newRow("/25 outside") << "10.0.0.200" << "255.255.255.128" << "10.0.0.1" << "127.0.0.53" << outside;
    QTest::newRow("invalid dns2") << "127.14.1.5" << "255.255.255.0" << "127.14.1.1" << "127.0.0" << invalid;
    QTest::newRow("invalid mask") << "127.14.1.5" << "255.255.256.0" << "127.14.1.1" << "127.0.0.53" << invalid;
}

void TestPanelUnits::networkSettings()
{
    NetworkSettingsInput input;
    QFETCH(QString, address);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, dns2);
    input.address = address;
    input.mask = mask;
    input.gateway = gateway;
    input.dns1 = QStringLiteral("127.0.0.53");
    input.dns2 = dns2;
    QTEST(int(checkNetworkSettings(input)), "problem");
}

void TestPanelUnits::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("verdict");
    QTest::newRow("seven Chinese characters") << "一二三四五六七" << int(VideoSourceNameRule::Verdict::Ok);
    QTest::newRow("eight Chinese characters") << "一二三四五六七八" << int(VideoSourceNameRule::Verdict::TooLong);
    QTest::newRow("21 ASCII, blanks around") << "  " + QString(21, 'a') + " " << int(VideoSourceNameRule::Verdict::Ok);
    QTest::newRow("22 ASCII") << QString(22, 'a') << int(VideoSourceNameRule::Verdict::TooLong);
    QTest::newRow("blanks only") << "   " << int(VideoSourceNameRule::Verdict::Empty);
}

void TestPanelUnits::names()
{
    QFETCH(QString, name);
    QTEST(int(VideoSourceNameRule::check(name)), "verdict");
}

void TestPanelUnits::backupFileRoundTrip()
{
    QTemporaryDir dir;
    VideoSourceGroupManage list;
    VideoSourceGroup* group = list.add_videosourcegroups();
    group->set_groupname("大厅");
    VideoSource* source = group->add_videosources();
    source->set_name("door");
    source->set_saveissuccess(1);
    source->set_index(7);
    list.add_videosourcegroups()->add_videosources()->set_name("yard");
    const QString first = dir.filePath(QStringLiteral("first.dat"));
    QVERIFY(VideoSourceBackupFile::write(first, list));
    VideoSourceGroupManage back;
    QCOMPARE(VideoSourceBackupFile::read(first, &back), VideoSourceBackupFile::ReadResult::Ok);
    const QString second = dir.filePath(QStringLiteral("second.dat"));
    QVERIFY(VideoSourceBackupFile::write(second, back));
    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    QCOMPARE(bytes, b.readAll());
    QCOMPARE(bytes, QByteArray::fromStdString(list.SerializeAsString()));   // nothing around the message
    // A write that cannot happen is reported and leaves nothing behind.
    QVERIFY(!VideoSourceBackupFile::write(dir.filePath(QStringLiteral("missing/x.dat")), list));
}

void TestPanelUnits::backupFileRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("result");
    const int notAList = int(VideoSourceBackupFile::ReadResult::NotAList);
    QByteArray noise(4096, '\0');
    quint32 state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 16);
    }
    QTest::newRow("empty: the empty list") << QByteArray() << int(VideoSourceBackupFile::ReadResult::Ok);
    QTest::newRow("random bytes") << noise << notAList;
    // Well-formed protobuf, but field 5 is none of the list's.
    QTest::newRow("unknown field") << QByteArray("\x28\x01", 2) << notAList;
    QTest::newRow("unknown field in a group") << QByteArray("\x0a\x02\x28\x01", 4) << notAList;
    QTest::newRow("truncated") << QByteArray("\x0a\x05\x0a\x03", 4) << notAList;
    QTest::newRow("group name not UTF-8") << QByteArray("\x0a\x03\x0a\x01\xff", 5) << notAList;
    QTest::newRow("one unnamed group") << QByteArray("\x0a\x00", 2) << int(VideoSourceBackupFile::ReadResult::Ok);
}

void TestPanelUnits::backupFileRefusals()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    VideoSourceGroupManage list;
    list.add_videosourcegroups()->set_groupname("kept");
    const VideoSourceBackupFile::ReadResult result = VideoSourceBackupFile::read(path, &list);
    QTEST(int(result), "result");
    if (result != VideoSourceBackupFile::ReadResult::Ok)
        QCOMPARE(list.videosourcegroups(0).groupname(), std::string("kept"));
    QCOMPARE(VideoSourceBackupFile::read(dir.filePath(QStringLiteral("none.dat")), &list),
             VideoSourceBackupFile::ReadResult::CannotOpen);
}

void TestPanelUnits::addressChangeCommand()
{
    // Port 7 of the matrix, address bytes 127 0 59 37 (';' and '%' among them) sent raw.
    const QString command = IpCardAddressing::changeCommand(6, QStringLiteral("127.0.59.37"));
    QCOMPARE(command.toLatin1(), QByteArray("USER/I/7:\x7f\x00;%%;", 15));
    QCOMPARE(IpCardAddressing::changeCommand(6, QStringLiteral("127.0.0")), QString());
    QCOMPARE(IpCardAddressing::partnerIndex(6), 7);
    QCOMPARE(IpCardAddressing::partnerIndex(7), 6);
}

int main(int argc, char* argv[])
{
    // Log times are shown in local time: fix the zone.
    qputenv("TZ", "UTC");
    tzset();
    QCoreApplication app(argc, argv);
    TestPanelUnits test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panelunits.moc"
