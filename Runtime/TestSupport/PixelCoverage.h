#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Checks a drawing against the triangles it should cover, given as corner triples in pixel
// coordinates (x right, y up from the bottom-left corner). A pixel whose centre lies inside a
// triangle must be lit, one outside every triangle dark; centres within `margin` pixels of an
// edge are not judged. Answers the number of pixels that disagree; `inside` counts the judged
// pixels inside the shape.
inline int CountCoverageMismatches(const std::vector<bool>& lit, int width, int height, const std::vector<float>& cornersXY, int& inside,
                                   float margin = 1.0f)
{
    int wrong = 0;
    inside = 0;
    const size_t triangles = cornersXY.size() / 6;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            float best = -1e9f;   // the largest distance inside a triangle (negative: outside all)
            for (size_t t = 0; t < triangles; ++t)
            {
                const float* c = &cornersXY[t * 6];
                float smallest = 1e9f;
                for (int e = 0; e < 3; ++e)
                {
                    const float ax = c[2 * e], ay = c[2 * e + 1];
                    const float bx = c[2 * ((e + 1) % 3)], by = c[2 * ((e + 1) % 3) + 1];
                    const float ox = c[2 * ((e + 2) % 3)], oy = c[2 * ((e + 2) % 3) + 1];
                    const float ex = bx - ax, ey = by - ay;
                    const float length = std::sqrt(ex * ex + ey * ey);
                    if (length == 0.0f)
                    {
                        smallest = -1e9f;
                        break;
                    }
                    const float side = (ex * (py - ay) - ey * (px - ax)) / length;
                    const float opposite = ex * (oy - ay) - ey * (ox - ax);
                    smallest = std::min(smallest, opposite >= 0 ? side : -side);
                }
                best = std::max(best, smallest);
            }
            if (std::fabs(best) < margin)
                continue;
            inside += best > 0;
            wrong += (best > 0) != lit[size_t(y * width + x)];
        }
    return wrong;
}
