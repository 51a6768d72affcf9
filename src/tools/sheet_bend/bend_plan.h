// The bend planner's input and solver: BendInput (an L, U or Z profile with its legs and bends, and its
// JSON form) and BendPlan::solve, which gives the flat blank's length, the bend zones on it and the folded
// cross-section, or throws one BendProblem. Pure computation in millimetres; angles in degrees.
//
//   talvaris::sheet_bend::BendPlan plan = BendPlan::solve(BendInput::fromJson(json));
//   double axis = plan.bends()[0].zoneStart + plan.bends()[0].allowance / 2;
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::sheet_bend {

enum class BendProfile { l, u, z };
enum class BendBasis { estimatedK, measuredK, measuredAllowance };

// "l", "u", "z" and "estimatedK", "measuredK", "measuredAllowance".
const char* profileName(BendProfile profile);
const char* basisName(BendBasis basis);
// One bend for an L, two otherwise.
int bendCountOf(BendProfile profile);

struct BendPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const BendPoint&, const BendPoint&) = default;
};

struct BendSpec {
  double insideAngle = 90;            // degrees between the legs after bending
  double radius = 2;                  // inside radius, mm
  std::optional<double> allowance{};  // measured bend allowance, read only with measuredAllowance
};

// Thrown for every input the planner cannot use. `code` is a failure code and a text key:
// "dimensions", "bendBounds", "allowanceBounds", "legTooShort", "overlap" or "exportError"; `index` is
// the zero-based bend or leg concerned.
class BendProblem : public std::runtime_error {
 public:
  explicit BendProblem(std::string code, std::optional<int> index = std::nullopt);
  const std::string& code() const { return code_; }
  const std::optional<int>& index() const { return index_; }

 private:
  std::string code_;
  std::optional<int> index_;
};

struct BendInput {
  BendProfile profile = BendProfile::l;
  double width = 120;
  double thickness = 2;
  double k = 0.4;
  std::vector<double> outside{};  // legs A, B, C to the theoretical sharp corners
  std::vector<BendSpec> bends{};  // bend 1 lies between legs A and B
  BendBasis basis = BendBasis::estimatedK;
  bool flip = false;

  // Any fault of shape or type is BendProblem "dimensions"; ranges and counts are the solver's.
  static BendInput fromJson(const kit::Json& json);
  // "profile", "width", "thickness", "outside", "basis", "k", "flip", "bends" in this order; each bend has
  // "insideAngle", "radius" and "allowance" (null without one).
  kit::Json toJson() const;
};

// One bend as it lies on the blank, measured from edge A.
struct FlatBend {
  double zoneStart = 0;
  double allowance = 0;  // the zone's width
  int direction = 1;     // +1 counter-clockwise in the section, -1 clockwise
  BendPoint arcMid{};    // middle of the bend arc on the mid-plane, section coordinates
  double axis() const { return zoneStart + allowance / 2; }
};

// A leg's line on the mid-plane, extended by the outside setbacks to its outside dimension.
struct FoldLeg {
  BendPoint from{};
  BendPoint to{};
};

class BendPlan {
 public:
  // Solves or throws BendProblem (the first fault in check order wins); a pure function of the input.
  static BendPlan solve(const BendInput& input);

  const BendInput& input() const { return input_; }
  double flatLength() const { return flatLength_; }
  const std::vector<FlatBend>& bends() const { return bends_; }
  const std::vector<FoldLeg>& legs() const { return legs_; }
  // The closed cross-section polygon (the last point joins the first).
  const std::vector<BendPoint>& section() const { return section_; }

 private:
  BendPlan() = default;
  BendInput input_;
  double flatLength_ = 0;
  std::vector<FlatBend> bends_;
  std::vector<FoldLeg> legs_;
  std::vector<BendPoint> section_;
};

// True when value is finite and low <= value <= high.
bool bendBetween(double value, double low, double high);
// Whether segment p1-p2 crosses or touches p3-p4 (tolerance 1e-8 on the raw cross products).
bool segmentsIntersect(BendPoint p1, BendPoint p2, BendPoint p3, BendPoint p4);
// Whether a closed polygon's non-adjacent edges meet.
bool polygonSelfIntersects(const std::vector<BendPoint>& points);

}  // namespace talvaris::sheet_bend
