/*
 * Carries one request through its states. Submit moves it from CREATED to SENDING and hands its
 * fields to the controller; Respond or Failed then ends it as DONE or FAILED. SendCallback reports
 * to whoever submitted it.
 */
#include "framework/server/TransactionLogic.h"

#include "engine/core/Time.h"
#include "engine/net/HttpStatus.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/encoding/Nonce.h"
#include "framework/server/ServerTime.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Server {

namespace HttpStatus = Engine::HttpStatus;

void TransactionLogic::Submit(TransactionFinishedFunc callback) {
    Assert::TestFormat(!(IsOrderDependent() && IsQueueStalling()), "{0} cant be order dependent and stalling",
                       GetHandlerID());
    Assert::Test(m_state == eState::CREATED, "Transaction already submitted", this);

    m_state = eState::SENDING;
    m_callback = std::move(callback);
    m_submittedTimeRT = Engine::Time::RealtimeSinceStartup();
    m_submitTime = SyncedTime::GetCurrentTimeInSeconds();

    GetData(m_data);
    const Engine::Dictionary fields = m_data.GetHashtable();
    // Set after the subclass's fields, so these three win over an entry of the same name.
    fields.Set("nonce", Nonce::GetNonce());
    fields.Set("submit_ts", m_submitTime);
    fields.Set("sys_submit_ts", ServerTime::GetSystemClockCurrentUtcTime());
    ServerTransactionController::Instance()->SendTransaction(this, fields);
    // GetData has already run, so the fields describe the state before the local effect.
    Apply();
}

bool TransactionLogic::HasSucceded() const { return m_state == eState::DONE && m_statusCode == HttpStatus::Ok; }

bool TransactionLogic::HasTimedOut() const { return HttpStatus::IsTimeout(m_statusCode); }

bool TransactionLogic::ReplaceUnexpectedResponse(int, const std::string&, std::string& replacementJson) {
    replacementJson.clear();
    return false;
}

bool TransactionLogic::Respond(const std::string& data) {
    m_state = eState::DONE;
    m_statusCode = HttpStatus::Ok;
    m_recievedTimeRT = Engine::Time::RealtimeSinceStartup();
    return HandleResponse(data);
}

void TransactionLogic::RespondToTimeout(int code) {
    // The code is stored first, so that HandleResponse can recognise the timeout through
    // HasTimedOut when it gets the empty text. Its result is ignored here.
    Failed(code);
    HandleResponse({});
    SendCallback();
}

void TransactionLogic::Failed(int code) {
    m_state = eState::FAILED;
    m_statusCode = code;
}

void TransactionLogic::SendCallback() {
    // Emptying the member first means that a callback runs at most once. It also ends the cycle
    // when the callback holds a Ref to this transaction.
    const TransactionFinishedFunc callback = std::exchange(m_callback, nullptr);
    // Only a warning: it is normal for a screen to close while its request is on the way.
    if (callback.IsSet() && !callback(this)) Debug::LogWarning(GetHandlerID() + " callback has no target");
}

}  // namespace KW::Server
