#pragma once
// The time a rising value crossed a level, between the two physics steps either side of it
// (the speed changes only in physics steps, so whole frames would measure the step).
namespace vehicle_test {

class Crossing {
public:
    explicit Crossing(double level) : level_(level) {}
    void sample(double time, double value) {
        if (value == last_) return;
        if (lastTime_ >= 0 && last_ < level_ && value >= level_ && at_ < 0)
            at_ = lastTime_ + (time - lastTime_) * (level_ - last_) / (value - last_);
        lastTime_ = time;
        last_ = value;
    }
    bool crossed() const { return at_ >= 0; }
    double at() const { return at_; }

private:
    double level_, last_ = -1, lastTime_ = -1, at_ = -1;
};

}  // namespace vehicle_test
