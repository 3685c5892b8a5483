#!/bin/busybox sh
# The guest's first process (busybox, in the initramfs of scripts/system-test.sh): loads the
# modules, mounts the host's root read-only with /proc, /sys, /dev and fresh /tmp and /run in it,
# mounts the work share at /tmp/system-test and runs the scenarios in the host's root. Then it
# powers the machine off.
/bin/busybox --install -s /bin
export PATH=/bin
mkdir -p /proc /sys /dev /host
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
while read -r module; do
    insmod "/modules/$module" || echo "init: cannot load $module"
done </modules/order

options=trans=virtio,version=9p2000.L,msize=262144
# The host's /tmp stays reachable at /host-tmp under the guest's own /tmp, for the folders of
# the host's that lie in it (HOST_TMP_PATHS), which go back to their places.
if mount -t 9p -o "$options,ro,cache=loose" hostroot /host &&
    mkdir -p /host-tmp && mount --bind /host/tmp /host-tmp &&
    mount -t proc proc /host/proc &&
    mount -t sysfs sysfs /host/sys &&
    mount -t devtmpfs devtmpfs /host/dev &&
    mkdir -p /host/dev/shm && mount -t tmpfs -o mode=1777 tmpfs /host/dev/shm &&
    mount -t tmpfs -o mode=1777 tmpfs /host/tmp &&
    mount -t tmpfs -o mode=755 tmpfs /host/run &&
    mkdir -p /host/tmp/system-test &&
    mount -t 9p -o "$options" work /host/tmp/system-test; then
    . /host/tmp/system-test/config
    for path in $HOST_TMP_PATHS; do
        mkdir -p "/host$path" && mount --bind "/host-tmp${path#/tmp}" "/host$path" ||
            echo "init: cannot put $path back"
    done
    # busybox's shell runs its own grep, sed, sleep and the like without loading a program,
    # which costs about a twentieth of a second each time in the guest.
    chroot /host "$TOOLS_DIR/bin/busybox" sh "$SOURCE_DIR/scripts/system-test/guest.sh"
else
    echo "init: cannot mount the shares"
fi
sync
poweroff -f
