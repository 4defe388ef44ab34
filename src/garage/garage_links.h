#pragma once
// What the garage calls on the repair code of the same object, as an interface the
// garage can hold without linking the damage library (damage links the garage for the
// wallet, not the other way round). `DemageHandler` implements it.
class CarRepairStatus {
public:
    // The garage shows the car at position `_selectedIndex`, whose catalogue index is
    // `_realCarIndex`: show its damage and repair state.
    virtual void checkRepairStatus(int _selectedIndex, int _realCarIndex) = 0;

protected:
    ~CarRepairStatus() = default;
};
