/*
 * Holds the longer rotation and matrix operations. Translation, Scaling and TRS all build on
 * Rotation, which turns a quaternion into three column axes, and MultiplyPoint builds on
 * MultiplyVector. The quaternion code expects unit length.
 */
#include "engine/Math.h"

#include <algorithm>

namespace engine {

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): yaw (y), pitch (x), roll (z) for the z-x-y composition.
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Negative angles move up by a full turn, so a pitch of -30 is returned as 330.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation; flipping one makes the blend take the
    // shorter arc.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // Below about 1.8 degrees of quaternion angle, sin(theta) is too small to divide by reliably,
    // so linear weights are used. This branch also keeps a dot rounded above 1 away from acos.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

}  // namespace engine

namespace engine {

Mat4 Mat4::Translation(Vec3 t) {
    return TRS(t, Quat::Identity(), Vec3::One());
}

Mat4 Mat4::Scaling(Vec3 s) {
    return TRS({}, Quat::Identity(), s);
}

Mat4 Mat4::Rotation(Quat q) {
    Mat4 r;
    Vec3 columns[3] = {q.Rotate({1, 0, 0}), q.Rotate({0, 1, 0}), q.Rotate({0, 0, 1})};
    for (int c = 0; c < 3; ++c) {
        r.m[c][0] = columns[c].x;
        r.m[c][1] = columns[c].y;
        r.m[c][2] = columns[c].z;
    }
    return r;
}

Mat4 Mat4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
    Mat4 r = Rotation(rotation);
    float s[3] = {scale.x, scale.y, scale.z};
    // Scaling whole columns stretches the local axes before they are rotated: a scale x of 2
    // doubles column 0 only.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.m[c][row] *= s[c];
    r.m[3][0] = translation.x;
    r.m[3][1] = translation.y;
    r.m[3][2] = translation.z;
    return r;
}

// The product applies o first and this matrix second, so a parent's matrix belongs on the left.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k][row] * o.m[c][k];
            r.m[c][row] = sum;
        }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    Vec3 v = MultiplyVector(p);
    return {v.x + m[3][0], v.y + m[3][1], v.z + m[3][2]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [M | I].
    float a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            // The work array is indexed by row first, the matrix by column first; the indices swap
            // here and again when the result is copied out.
            a[row][c] = m[c][row];
            a[row][c + 4] = row == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        // With no usable pivot the matrix counts as singular, for example when one scale axis is
        // 0.
        if (std::fabs(a[pivot][col]) < 1e-12f) return Identity();
        std::swap(a[col], a[pivot]);
        float inv = 1.0f / a[col][col];
        for (float& v : a[col]) v *= inv;
        // Clearing the column above and below the pivot leaves the identity in the left half and
        // the inverse in the right half after the last pass.
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            float f = a[row][col];
            for (int k = 0; k < 8; ++k) a[row][k] -= f * a[col][k];
        }
    }
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[c][row] = a[row][c + 4];
    return r;
}

}  // namespace engine
