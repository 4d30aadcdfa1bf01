#pragma once
// Telemetry messages: plain records whose JSON object has exactly one member per field of the
// actual class, named as the field.
#include <nlohmann/json_fwd.hpp>
#include <string>

class GUserDto {
  public:
    virtual ~GUserDto() = default;

    std::string ToJsonText() const;

    std::string UserId;

  protected:
    virtual void WriteFields(nlohmann::json& object) const;
};

class GUserLoginInput : public GUserDto {
  public:
    std::string EquipmentNo;

  protected:
    void WriteFields(nlohmann::json& object) const override;
};

class GUserLogoutInput : public GUserDto {
  public:
    int OnlineTime = 0;

  protected:
    void WriteFields(nlohmann::json& object) const override;
};

class GUserClickAdInput : public GUserDto {
  public:
    int Type = 0;  // 1 = a hint, 2 = a board reset
    int Checkpoint = 0;

  protected:
    void WriteFields(nlohmann::json& object) const override;
};

class GUserUpdateCheckpointInput : public GUserDto {
  public:
    int Checkpoint = 0;
    int TryTimes = 0;

  protected:
    void WriteFields(nlohmann::json& object) const override;
};
