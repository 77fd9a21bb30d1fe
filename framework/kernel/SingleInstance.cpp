#include "framework/kernel/SingleInstance.h"

#include "framework/kernel/Application.h"

#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cctype>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int ConnectTimeoutMs = 1000;
constexpr int AnswerTimeoutMs = 3000;
const QByteArray Request = "raise\n";
const QByteArray Answer = "ok\n";

// The display's name as a word safe in a file name.
std::string FileWord(std::string display)
{
    for (char& c : display)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return display;
}

// The runtime directory only if it is the user's own and nobody else can write into it.
std::string PrivateRuntimeDirectory()
{
    const std::string directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString();
    struct stat info {};
    if (directory.empty() || ::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return {};
    if (info.st_uid != ::geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return {};
    return directory;
}

// Whether a running copy listens on the socket, whether or not it answers yet.
bool Reachable(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    return socket.waitForConnected(ConnectTimeoutMs);
}

}

std::string TSingleInstance::CurrentDisplay()
{
    const QString platform = QGuiApplication::platformName();
    const char* variable = platform == "xcb" ? "DISPLAY" : platform.startsWith("wayland") ? "WAYLAND_DISPLAY" : nullptr;
    const char* value = variable ? std::getenv(variable) : nullptr;
    return value ? value : "";
}

TSingleInstance::TSingleInstance(const std::string& key, const std::string& display)
{
    const std::string directory = display.empty() ? std::string() : PrivateRuntimeDirectory();
    if (!directory.empty())
        FPath = directory + "/" + key + "-" + FileWord(display) + ".socket";
}

TSingleInstance::~TSingleInstance()
{
    if (FServer)
        FServer->close();
}

bool TSingleInstance::HandOver() const
{
    if (FPath.empty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(FPath));
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(Request);
    if (!socket.waitForBytesWritten(ConnectTimeoutMs))
        return false;
    // The running copy answers once it has taken the request; a copy that never answers is hung,
    // and this start carries on by itself.
    while (socket.bytesAvailable() < Answer.size())
        if (!socket.waitForReadyRead(AnswerTimeoutMs))
            return false;
    return socket.readAll() == Answer;
}

bool TSingleInstance::Serve(std::function<void()> onRequest)
{
    if (FPath.empty())
        return false;
    const QString path = QString::fromStdString(FPath);
    // A copy that is still starting up answers late; its socket must stay. (Listening would not
    // refuse: with access options set, the new socket is renamed over the old one.)
    if (Reachable(path))
        return false;
    // A socket left behind by a copy that ended without cleaning up.
    QLocalServer::removeServer(path);
    FOnRequest = std::move(onRequest);
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(path)) {
        FServer.reset();
        return false;
    }
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] { Accept(); });
    return true;
}

void TSingleInstance::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto answer = [this, socket] {
            if (socket->bytesAvailable() < Request.size())
                return;
            const bool valid = socket->read(Request.size()) == Request;
            if (valid)
                socket->write(Answer);
            socket->disconnectFromServer();
            if (!valid || !FOnRequest)
                return;
            CallGuarded(nullptr, FOnRequest);
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
        answer();
    }
}
