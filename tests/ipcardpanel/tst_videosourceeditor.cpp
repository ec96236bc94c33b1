// The video-source editor: URLs that follow the type and change only with their inputs, stored
// values shown and kept as they are, the checks on OK, and the ONVIF search over a card's link.

#include "ModalDriver.h"
#include "PanelFixture.h"
#include "ipcard/panel/VideoSourceConfigDialog.h"

#include "LoginRequestProto.pb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

using namespace com::kiv::protobuf;

class TestVideoSourceEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void urlsFollowTheType();
    void urlsChangeOnlyWithTheirInputs();
    void storedValuesAreShownAndKept();
    void okChecks_data();
    void okChecks();
    void searchListsOnlyOnvifCameras();
    void searchWithoutALink();

private:
    template <typename T>
    T* field(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    QString mainUrl() const { return field<QLineEdit>("lineEditMainStream")->text(); }
    QString subUrl() const { return field<QLineEdit>("lineEditSubStream")->text(); }

    std::unique_ptr<BoxCatcher> boxes;
    std::unique_ptr<VideoSourceConfigDialog> dialog;
};

void TestVideoSourceEditor::init()
{
    boxes = std::make_unique<BoxCatcher>();
    dialog = std::make_unique<VideoSourceConfigDialog>();
}

void TestVideoSourceEditor::cleanup()
{
    dialog.reset();
    boxes.reset();
}

void TestVideoSourceEditor::urlsFollowTheType()
{
    QVERIFY(!field<QLineEdit>("lineEditMainStream")->isEnabled());   // ONVIF: found by search
    type(field<QLineEdit>("lineEditAddress"), QStringLiteral("127.0.60.5"));
    field<QSpinBox>("spinBoxMediaPort")->setValue(554);
    field<QComboBox>("comboBoxType")->setCurrentIndex(VideoSource::DAHUA);
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://admin:@127.0.60.5:554/cam/realmonitor?channel=0&subtype=0"));
    QVERIFY(!field<QPushButton>("pushButtonSearch")->isEnabled());
    QVERIFY(!field<QComboBox>("comboBoxTransport")->isEnabled());
    // SAMSUNG has no sub-stream template: that field keeps its text.
    field<QComboBox>("comboBoxType")->setCurrentIndex(VideoSource::SAMSUNG);
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://admin:@127.0.60.5:554/profile2/media.smp"));
    QCOMPARE(subUrl(), QStringLiteral("rtsp://admin:@127.0.60.5:554/cam/realmonitor?channel=0&subtype=1"));
    // OTHER rewrites neither, and both stay editable for URLs typed by hand.
    field<QComboBox>("comboBoxType")->setCurrentIndex(VideoSource::OTHER);
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://admin:@127.0.60.5:554/profile2/media.smp"));
    QVERIFY(field<QLineEdit>("lineEditMainStream")->isEnabled());
    QVERIFY(field<QLineEdit>("lineEditSubStream")->isEnabled());
}

void TestVideoSourceEditor::urlsChangeOnlyWithTheirInputs()
{
    VideoSource source;
    source.set_name("cam");
    source.set_type(VideoSource::RTSP);
    source.set_addr("127.0.60.6");
    source.set_username("op");
    source.set_password("a%1b");
    source.set_mediaport(554);
    source.set_channel(2);
    source.set_mainstreamuri("rtsp://custom/main");
    source.set_substreamuri("rtsp://custom/sub");
    dialog->setVideoSource(source);
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://custom/main"));   // opens with the stored URLs
    // Leaving the fields without changing them keeps the URLs typed by hand.
    for (const char* name : {"lineEditAddress", "lineEditUser", "lineEditPassword"})
        emit field<QLineEdit>(name)->editingFinished();
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://custom/main"));
    QCOMPARE(subUrl(), QStringLiteral("rtsp://custom/sub"));
    // A changed input rebuilds them, placeholders in the typed password left as typed.
    type(field<QLineEdit>("lineEditUser"), QStringLiteral("admin"));
    QCOMPARE(mainUrl(), QStringLiteral("rtsp://admin:a%1b@127.0.60.6:554/h264/ch2/main/av_stream"));
}

void TestVideoSourceEditor::storedValuesAreShownAndKept()
{
    VideoSource source;
    source.set_name("odd");
    source.set_type(VideoSource::E_DeviceType(12));
    source.set_addr("127.0.60.7");
    source.set_mediaport(0);
    source.set_onvifport(70000);
    source.set_channel(150);
    source.set_sockettype(3);
    source.set_saveissuccess(1);
    source.set_consolecontrol(4);
    source.set_index(5);
    dialog->setVideoSource(source);
    QCOMPARE(field<QSpinBox>("spinBoxMediaPort")->value(), 0);
    QCOMPARE(field<QSpinBox>("spinBoxOnvifPort")->value(), 70000);
    field<QPushButton>("pushButtonOk")->click();
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->videoSource().SerializeAsString(), source.SerializeAsString());

    // What the operator sets is stored as shown, the ends of the fields' own ranges included;
    // once changed, a field keeps to its own range.
    dialog->setVideoSource(source);
    field<QSpinBox>("spinBoxMediaPort")->setValue(1);
    field<QSpinBox>("spinBoxOnvifPort")->setValue(65535);
    field<QComboBox>("comboBoxType")->setCurrentIndex(VideoSource::HUAWEI);
    QCOMPARE(field<QSpinBox>("spinBoxOnvifPort")->maximum(), 65535);
    field<QPushButton>("pushButtonOk")->click();
    QCOMPARE(dialog->videoSource().mediaport(), 1);
    QCOMPARE(dialog->videoSource().onvifport(), 65535);
    QCOMPARE(int(dialog->videoSource().type()), int(VideoSource::HUAWEI));
    QCOMPARE(dialog->videoSource().channel(), 150);
    QCOMPARE(dialog->videoSource().mainstreamuri(), std::string("rtsp://:@127.0.60.7:1/LiveMedia/ch150/Media1"));
}

void TestVideoSourceEditor::okChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString ip = QStringLiteral("127.0.60.8");
    QTest::newRow("seven Chinese characters") << "一二三四五六七" << ip << "pw" << QString() << QString();
    QTest::newRow("eight Chinese characters") << "一二三四五六七八" << ip << "pw" << "设备名称超出最大长度！" << "lineEditName";
    QTest::newRow("22 ASCII") << QString(22, 'n') << ip << "pw" << "设备名称超出最大长度！" << "lineEditName";
    QTest::newRow("blanks") << "   " << ip << "pw" << "设备名称不能为空！" << "lineEditName";
    QTest::newRow("address before length") << QString(22, 'n') << "127.0.60" << "pw" << "IP 地址无效！" << "lineEditAddress";
    QTest::newRow("password beyond ASCII") << "cam" << ip << "päss" << "此项只能输入英文字母、数字和符号！" << "lineEditPassword";
}

void TestVideoSourceEditor::okChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    field<QLineEdit>("lineEditName")->setText(name);
    field<QLineEdit>("lineEditAddress")->setText(address);
    field<QLineEdit>("lineEditPassword")->setText(password);
    field<QPushButton>("pushButtonOk")->click();
    if (message.isEmpty()) {
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dialog->videoSource().name()), name);
        QVERIFY(boxes->texts.isEmpty());
        return;
    }
    QCOMPARE(boxes->take(), QStringList{message});
    QVERIFY(dialog->isVisible());
    QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QCOMPARE(dialog->videoSource().ByteSizeLong(), size_t(0));   // nothing stored
}

void TestVideoSourceEditor::searchListsOnlyOnvifCameras()
{
    IpCardFarmThread card(QHostAddress(QStringLiteral("127.14.4.1")));
    QVERIFY2(card.isStarted(), qPrintable(card.errorText()));
    LoopbackGuard::setActiveForTesting(true);
    DeviceToHisilicon link;
    QVERIFY(link.connectToDevice(card.host(), card.port()));
    LoginRequest login;
    login.set_username("admin");
    login.set_password("quelt");
    QCOMPARE(IpCardCall::request(&link, 1, 0, IpCardCall::bytesOf(login)), 1);
    dialog->setDevice(&link);
    field<QComboBox>("comboBoxTransport")->setCurrentIndex(1);
    field<QPushButton>("pushButtonSearch")->click();
    // The card found two ONVIF cameras among others; the first one is loaded.
    auto* found = field<QComboBox>("comboBoxFound");
    QCOMPARE(found->count(), 2);
    QCOMPARE(found->itemText(0), QStringLiteral("127.0.61.1:80"));
    QCOMPARE(found->itemText(1), QStringLiteral("127.0.61.3:8080"));
    QCOMPARE(field<QLineEdit>("lineEditAddress")->text(), QStringLiteral("127.0.61.1"));
    QCOMPARE(field<QLineEdit>("lineEditName")->text(), QStringLiteral("onvif-1"));
    found->setCurrentIndex(1);
    QCOMPARE(field<QSpinBox>("spinBoxOnvifPort")->value(), 8080);
    QCOMPARE(field<QComboBox>("comboBoxTransport")->currentIndex(), 1);   // not the camera's to set
    QVERIFY(dialog->isEnabled());
    QVERIFY(boxes->texts.isEmpty());
}

void TestVideoSourceEditor::searchWithoutALink()
{
    field<QPushButton>("pushButtonSearch")->click();
    QCOMPARE(boxes->take(), QStringList{QStringLiteral("失败，错误码14")});
    QCOMPARE(field<QComboBox>("comboBoxFound")->count(), 0);
    QVERIFY(dialog->isEnabled());
}

PANEL_TEST_MAIN(TestVideoSourceEditor)
#include "tst_videosourceeditor.moc"
