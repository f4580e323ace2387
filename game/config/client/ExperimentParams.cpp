#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// An entry without keys. Like any other it can carry a cohort, which analytics reports.
class ExperimentParams : public KW::GameParams<ExperimentParams> {
public:
    ExperimentParams() : GameParams("experiment") {}

    void Serialise(KW::DictSerialiser&) override {}
};

KW_REGISTER_PARAMS(ExperimentParams);

}  // namespace Brim
