/*
 * Fills a protobuf message through reflection, so that a round trip can be checked without code
 * for each type. Numeric and text fields get a value worked out from the seed, the field number
 * and the place in a list; bools and enums follow rules of their own. Sub-messages go through the
 * same function with the next seed.
 */
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <string>

namespace Test
{
// Sets every field of the message (two elements in every list), with values
// that differ from field to field and from the defaults, recursing into
// sub-messages. Enum fields take their last declared value.
inline void FillEveryField(google::protobuf::Message& message, int iSeed = 1)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Descriptor* pDescriptor = message.GetDescriptor();
    const google::protobuf::Reflection* pReflection = message.GetReflection();
    for (int iField = 0; iField < pDescriptor->field_count(); ++iField)
    {
        const FieldDescriptor* pField = pDescriptor->field(iField);
        const int iCount = pField->is_repeated() ? 2 : 1;
        for (int iElement = 0; iElement < iCount; ++iElement)
        {
            // Field numbers count in steps of 3 and a list has two elements, so no two values
            // within one message meet: with seed 1, list field 2 gets 113 and 114, and field 3
            // starts at 116.
            const int iValue = iSeed * 100 + pField->number() * 3 + iElement + 7;
            const bool bList = pField->is_repeated();
            switch (pField->cpp_type())
            {
            case FieldDescriptor::CPPTYPE_UINT32:
                bList ? pReflection->AddUInt32(&message, pField, iValue)
                      : pReflection->SetUInt32(&message, pField, iValue);
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                // Negative, so that a lost sign shows up in the comparison.
                bList ? pReflection->AddInt32(&message, pField, -iValue)
                      : pReflection->SetInt32(&message, pField, -iValue);
                break;
            case FieldDescriptor::CPPTYPE_FLOAT:
                bList ? pReflection->AddFloat(&message, pField, iValue + 0.25f)
                      : pReflection->SetFloat(&message, pField, iValue + 0.25f);
                break;
            case FieldDescriptor::CPPTYPE_BOOL:
                // A single bool becomes the opposite of its default; a list gets true, then false.
                bList ? pReflection->AddBool(&message, pField, iElement == 0)
                      : pReflection->SetBool(&message, pField, !pField->default_value_bool());
                break;
            case FieldDescriptor::CPPTYPE_STRING:
            {
                const std::string strValue = pField->name() + "-" + std::to_string(iValue);
                bList ? pReflection->AddString(&message, pField, strValue)
                      : pReflection->SetString(&message, pField, strValue);
                break;
            }
            case FieldDescriptor::CPPTYPE_ENUM:
            {
                const auto* pEnum = pField->enum_type();
                // The last in declaration order, whatever its number; both elements of a list get
                // it.
                const auto* pValue = pEnum->value(pEnum->value_count() - 1);
                bList ? pReflection->AddEnum(&message, pField, pValue) : pReflection->SetEnum(&message, pField, pValue);
                break;
            }
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // Nothing limits the depth, so a message type that contains itself must not be
                // passed in.
                FillEveryField(bList ? *pReflection->AddMessage(&message, pField)
                                     : *pReflection->MutableMessage(&message, pField),
                               iSeed + 1);
                break;
            default:
                break;
            }
        }
    }
}
} // namespace Test
