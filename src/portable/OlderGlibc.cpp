// glibc 2.35 gave hypot and hypotf new symbol versions; Qt's static libraries
// call them. The links of the portable game send those calls (--wrap) to the
// versions every glibc since 2.2.5 has, so that it starts on older systems.
extern "C" {
double osric_hypot_2_2_5(double x, double y);
float osric_hypotf_2_2_5(float x, float y);
double __wrap_hypot(double x, double y);
float __wrap_hypotf(float x, float y);
}
__asm__(".symver osric_hypot_2_2_5, hypot@GLIBC_2.2.5");
__asm__(".symver osric_hypotf_2_2_5, hypotf@GLIBC_2.2.5");

double __wrap_hypot(double x, double y)
{
    return osric_hypot_2_2_5(x, y);
}

float __wrap_hypotf(float x, float y)
{
    return osric_hypotf_2_2_5(x, y);
}
