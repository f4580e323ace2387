#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/core/DictSerialiser.h"

namespace KW::Server {

/// One exchange with the game server. A subclass names its handler, writes its fields and reads its own entry of the
/// reply. It is submitted once, and afterwards only read:
/// `Engine::Make<BuyPackLogic>(packId)->Submit({this, &Shop::OnBought});`.
class TransactionLogic : public Engine::Object {
public:
    ENGINE_ENUM(eState, CREATED, SENDING, DONE, FAILED);

    /// Flags. The first two cannot be combined.
    enum eProperties {
        NONE = 0,
        ORDER_DEPENDENT = 1,  ///< Waits its turn in the queue, where one request is in flight at a time.
        STALL_QUEUE = 2,      ///< While in flight, no queued request is sent and no reply is applied.
        HANDLE_TIMEOUTS = 4,  ///< A timeout goes to the callback, rather than to a retry.
    };

    using TransactionFinishedFunc = Engine::Callback<Engine::Ref<TransactionLogic>>;

    /// Sends the request and applies its local effect. The callback runs after the whole reply, even one without an
    /// entry for this request, so it should test HasSucceded. It does not run when the request fails: the
    /// controller's failure event is raised instead. It may capture a Ref to this transaction.
    void Submit(TransactionFinishedFunc callback = {});

    virtual std::string GetHandlerID() const = 0;

    eState GetState() const { return m_state; }
    /// -1 until answered; 404 when every attempt failed.
    int GetStatusCode() const { return m_statusCode; }
    bool IsFinished() const { return m_state == eState::DONE || m_state == eState::FAILED; }
    bool HasSucceded() const;
    bool HasTimedOut() const;
    bool IsOrderDependent() const { return m_properties & ORDER_DEPENDENT; }
    bool IsQueueStalling() const { return m_properties & STALL_QUEUE; }
    bool ManuallyHandleTimeouts() const { return m_properties & HANDLE_TIMEOUTS; }
    double GetRealtimeSubmitted() const { return m_submittedTimeRT; }
    double GetRealtimeRecieved() const { return m_recievedTimeRT; }

protected:
    explicit TransactionLogic(int properties = NONE) : m_properties(properties) {}

    /// Writes the request's own fields, after any that the constructor wrote into m_data. "ts" is not allowed.
    virtual void GetData(DictWriter& /*writer*/) {}
    /// The local effect, in place when Submit returns whatever the server answers.
    virtual void Apply() {}
    /// Is offered a reply whose status is not 200. Return true to have `replacementJson` applied as the reply.
    virtual bool ReplaceUnexpectedResponse(int responseCode, const std::string& body, std::string& replacementJson);
    /// Reads the reply's own entry; `json` is empty after a handled timeout. Return false to have the entry run as a
    /// client command too.
    virtual bool HandleResponse(const std::string& /*json*/) { return false; }

    DictWriter m_data;
    double m_submitTime = 0;  ///< On the synced clock.

private:
    friend class ServerTransactionController;

    bool Respond(const std::string& data);
    void RespondToTimeout(int code);
    void Failed(int code);
    void SendCallback();
    void DropCallback() { m_callback = nullptr; }

    eState m_state = eState::CREATED;
    int m_statusCode = -1;
    TransactionFinishedFunc m_callback;
    double m_recievedTimeRT = 0;
    double m_submittedTimeRT = 0;
    int m_properties;
};

}  // namespace KW::Server
