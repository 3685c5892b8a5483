/* A small servo control program, compiled for the machine running the tests. Only its .text
   is used: as the firmware image that the update flashes into the simulated boot loader. */

typedef unsigned char u8;
typedef unsigned short u16;

static u8 crc8(const u8* data, unsigned length) {
    u8 crc = 0;
    while (length--) {
        crc ^= *data++;
        for (int bit = 0; bit < 8; ++bit)
            crc = (u8)(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

int pulse_to_angle(u16 pulse, u16 low, u16 high, int travel) {
    if (pulse < low)
        pulse = low;
    if (pulse > high)
        pulse = high;
    return (int)((long)(pulse - low) * 2 * travel / (high - low)) - travel;
}

int pid_step(int* state, int target, int position, int kp, int ki, int kd) {
    int error = target - position;
    state[0] += error;
    if (state[0] > 4000)
        state[0] = 4000;
    if (state[0] < -4000)
        state[0] = -4000;
    int derivative = error - state[1];
    state[1] = error;
    return (kp * error + ki * state[0] / 16 + kd * derivative) / 64;
}

u8 frame_check(const u8* frame, unsigned length) {
    u8 sum = 0;
    for (unsigned i = 0; i < length; ++i)
        sum = (u8)(sum + frame[i]);
    return (u8)(sum ^ crc8(frame, length));
}

void soft_start(int* out, int steps, int limit) {
    for (int i = 0; i < steps; ++i)
        out[i] = limit * (i + 1) / steps;
}

unsigned overload(const u16* current, unsigned count, u16 level, unsigned hold) {
    unsigned run = 0, longest = 0;
    for (unsigned i = 0; i < count; ++i) {
        run = current[i] > level ? run + 1 : 0;
        if (run > longest)
            longest = run;
    }
    return longest >= hold;
}
