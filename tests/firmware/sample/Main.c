/* The control loop around the sample program, for the builds of it as a whole microcontroller
   program (SDCC, STM8 and 8051): read the pulse and the position, drive the motor. */

typedef unsigned char u8;
typedef unsigned short u16;

int pulse_to_angle(u16 pulse, u16 low, u16 high, int travel);
int pid_step(int* state, int target, int position, int kp, int ki, int kd);
void soft_start(int* out, int steps, int limit);
unsigned overload(const u16* current, unsigned count, u16 level, unsigned hold);

volatile u16 pulse_in;
volatile int position_in;
volatile int drive_out;
volatile u16 current_in;

int main(void) {
    int state[2] = {0, 0};
    int ramp[8];
    u16 current[4] = {0, 0, 0, 0};
    u8 next = 0;
    soft_start(ramp, 8, 1000);
    for (;;) {
        const int target = pulse_to_angle(pulse_in, 1000, 2000, 90);
        drive_out = pid_step(state, target, position_in, 8, 1, 2);
        current[next] = current_in;
        next = (u8)((next + 1) & 3);
        if (overload(current, 4, 800, 3))
            drive_out = ramp[0];
    }
}
