# 32-bit ARM with hardware floating point (Debian's armhf): the 32-bit systems
# of the Raspberry Pi 2, 3 and Zero 2 W.
set(triplet arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
# Test programs run under emulation, with the target's loader and libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
