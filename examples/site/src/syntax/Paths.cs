// Paths.cs: verbatim and interpolated strings, keyword names.
using System;

namespace Samples
{
    public static class Paths
    {
        // No escapes in a verbatim string: the \ stays.
        public const string Root = @"C:\temp\";
        public const string Quoted = @"say ""if"" twice";

        public static string Describe(string @class, int n)
        {
            string note = "/* no comment */ \"quoted\" for";
            return $"{@class} has {n} items; {note} you";
        }
    }
}
