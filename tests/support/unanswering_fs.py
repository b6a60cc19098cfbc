#!/usr/bin/python3
"""A folder passed through FUSE, for looks only, that answers nothing until it is
let go: every request waits until something has opened the FIFO GATE for
writing and closed it again, as a network file system whose server went away
does until the server comes back. With GATE "-" it answers at once. Its
statfs reports FREE bytes free (4 KiB blocks).

    unanswering_fs.py BACKING MOUNTPOINT GATE FREE

Stays in the foreground until unmounted (fusermount -u MOUNTPOINT).
Takes Debian's python3-fusepy."""

import os
import sys
import threading

from fusepy import FUSE, Operations


class Unanswering(Operations):
    def __init__(self, backing, gate, free):
        self.backing = backing
        self.free_blocks = free // 4096
        self.let_go = threading.Event()
        if gate == '-':
            self.let_go.set()
        else:
            threading.Thread(target=self._wait_for, args=(gate,), daemon=True).start()

    def _wait_for(self, gate):
        # Opening a FIFO for reading waits for its writer; reading, for its end.
        with open(gate, 'rb') as fifo:
            fifo.read()
        self.let_go.set()

    def __call__(self, op, *args):
        if op not in ('init', 'destroy'):
            self.let_go.wait()
        return super().__call__(op, *args)

    def _at(self, path):
        return os.path.join(self.backing, path.lstrip('/'))

    def getattr(self, path, fh=None):
        st = os.lstat(self._at(path))
        return {key: getattr(st, key) for key in
                ('st_mode', 'st_ino', 'st_nlink', 'st_uid', 'st_gid', 'st_size', 'st_atime', 'st_mtime', 'st_ctime')}

    def readdir(self, path, fh):
        return ['.', '..'] + os.listdir(self._at(path))

    def access(self, path, amode):
        return 0

    def statfs(self, path):
        return {'f_bsize': 4096, 'f_frsize': 4096, 'f_blocks': 2 * self.free_blocks, 'f_bfree': self.free_blocks,
                'f_bavail': self.free_blocks, 'f_files': 1000, 'f_ffree': 900, 'f_favail': 900, 'f_namemax': 255}


if __name__ == '__main__':
    backing, mountpoint, gate, free = sys.argv[1:5]
    try:
        FUSE(Unanswering(os.path.abspath(backing), gate, int(free)), mountpoint, foreground=True,
             fsname='unanswering', attr_timeout=0, entry_timeout=0, negative_timeout=0)
    except RuntimeError:
        sys.exit(1)  # libfuse has said why on stderr
