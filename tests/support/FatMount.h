#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A FAT or exFAT disk in a loop image, mounted while it lives through the
// kernel's own driver where the kernel has one, else through FUSE (exFAT only:
// exfat-fuse), and mounted again as a stick plugged in again is: through another
// loop device, so with another device number, every entry numbered anew.
// FuseFat: a FAT image mounted through the fusefat FUSE program, no loop device
// (mounted again, it is mounted afresh). Mounting takes root.
class CFatMount
{
public:
    enum class EmKind { Fat, ExFat, FuseFat };

    explicit CFatMount(EmKind emKind);
    ~CFatMount();
    CFatMount(const CFatMount &) = delete;
    CFatMount &operator=(const CFatMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_work.filePath(QStringLiteral("disk")); }
    // Unmounts it and mounts the same image again through another loop device.
    bool mountAgain();

private:
    bool mountLoop(const QString &szLoop);
    bool mountFuse();
    bool unmount();
    // Runs a program to its end; true when it ended well. A failure is logged
    // with what the program said, unless blQuiet.
    static bool run(const QString &szProgram, const QStringList &stArguments, QString *lpOutput = nullptr,
                    bool blQuiet = false);

    EmKind m_kind;
    QTemporaryDir m_work;
    QString m_image;
    QString m_loop; // the loop device it is mounted through
    bool m_mounted = false;
};
