// A library that loads but has no "GetResStr".

extern "C" int GetResourceString(int Id)
{
    return Id;
}
