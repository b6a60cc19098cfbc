// The start-up animation helper: a small frameless window with a progress
// figure, started by the program with the name of its pipe. It greets with
// "hello", follows "progress:N" lines and ends on "exit:" or when the program
// goes away.

#include <QApplication>
#include <QLabel>
#include <QLocalSocket>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// An absent switch and a switch with nothing after it both give an empty string, so "--pipename"
// as the last argument ends the helper with 2 just as leaving it out does.
QString argumentAfter(const QStringList &arguments, const QString &strSwitch)
{
    const int n = arguments.indexOf(strSwitch);
    return n >= 0 && n + 1 < arguments.size() ? arguments.at(n + 1) : QString();
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString strPipe = argumentAfter(app.arguments(), QStringLiteral("--pipename"));
    if (strPipe.isEmpty())
        return 2;

    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    window.setObjectName(QStringLiteral("loadingWindow"));
    window.setStyleSheet(QStringLiteral("#loadingWindow{background:#ffffff;border:1px solid #d9dde3;}"
                                        "QLabel{color:#1f2329;font-family:'Microsoft YaHei';}"
                                        "QProgressBar{border:none;background:#eef1f5;height:6px;}"
                                        "QProgressBar::chunk{background:#3478f6;}"));
    auto *lpTitle = new QLabel(QStringLiteral("Velmo文件批量重命名"), &window);
    lpTitle->setAlignment(Qt::AlignCenter);
    QFont font = lpTitle->font();
    font.setPixelSize(18);
    lpTitle->setFont(font);
    auto *lpPercent = new QLabel(QStringLiteral("0%"), &window);
    lpPercent->setObjectName(QStringLiteral("labelPercent"));
    lpPercent->setAlignment(Qt::AlignCenter);
    auto *lpBar = new QProgressBar(&window);
    lpBar->setRange(0, 100);
    lpBar->setTextVisible(false);
    lpBar->setFixedHeight(6);
    auto *lpLayout = new QVBoxLayout(&window);
    lpLayout->setContentsMargins(28, 24, 28, 24);
    lpLayout->addWidget(lpTitle);
    lpLayout->addWidget(lpPercent);
    lpLayout->addWidget(lpBar);
    window.resize(360, 130);
    if (const QScreen *lpScreen = QGuiApplication::primaryScreen())
        window.move(lpScreen->availableGeometry().center() - window.rect().center());

    // The wait blocks for at most three seconds before the window is shown, so a pipe that cannot
    // be reached ends the helper with 3 and nothing appears on the screen.
    QLocalSocket socket;
    socket.connectToServer(strPipe);
    if (!socket.waitForConnected(3000))
        return 3;
    socket.write("hello");
    socket.flush();

    // Only whole lines are taken: a piece without its newline stays in the socket's buffer until
    // the rest arrives, so "progress:4" followed by "2\n" is read once, as 42. Several lines may
    // come with one signal, hence the loop; lines behind "exit:" are left unread.
    QObject::connect(&socket, &QLocalSocket::readyRead, [&] {
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine().trimmed();
            if (line == "exit:") {
                app.quit();
                return;
            }
            if (line.startsWith("progress:")) {
                // The prefix is nine characters long. Text that is no number becomes 0, and the
                // bounds keep the bar and the label in step: "progress:150" shows 100%.
                const int nPercent = qBound(0, line.mid(9).toInt(), 100);
                lpBar->setValue(nPercent);
                lpPercent->setText(QString::number(nPercent) + QLatin1Char('%'));
            }
        }
    });
    // A program that ends without sending "exit:" closes its end of the pipe, and this keeps the
    // animation from staying on the screen after it.
    QObject::connect(&socket, &QLocalSocket::disconnected, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
