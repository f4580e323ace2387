/*
 * Fills the map from the serialiser's whole table rather than from one named key, so each entry at
 * that level becomes a setting. An attempt to write logs two errors and leaves both sides as they
 * were.
 */
#include "framework/core/values/SerialisableStringDictionary.h"

#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"

namespace KW {

void SerialisableStringDictionary::Serialise(DictSerialiser& serialiser) {
    if (serialiser.IsWriting()) {
        Assert::LogError("SerialisableStringDictionary should not be used to serialise runtime data");
        Debug::LogError("Writing SerialisableStringDictionary when not in the editor");
        return;
    }
    m_dictionary = DictSerialiser::GenericRead<decltype(m_dictionary)>(serialiser.GetHashtable());
}

}  // namespace KW
