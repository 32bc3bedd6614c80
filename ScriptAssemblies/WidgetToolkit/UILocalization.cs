using System;
using System.Collections.Generic;
using OrbelEngine;

// The translated texts of the current language. They come from one comma-separated table in the
// resources (a column per language, the header row naming them) or from one key = value text per
// language, named after it. The chosen language is kept in the player preferences; each switch
// tells every screen root's hierarchy OnLanguageChanged.
public static class UILocalization
{
    public static bool tablesLoaded;
    public static string[] languageNames;
    public static Dictionary<string, string> singleLanguageTable = new Dictionary<string, string>();
    public static Dictionary<string, string[]> multiLanguageTable = new Dictionary<string, string[]>();
    public static int languageIndex = -1;
    public static string selectedLanguage;

    public static Dictionary<string, string[]> GetTable()
    {
        if (!tablesLoaded)
            ResolveLanguage();
        return multiLanguageTable;
    }

    public static void SetColumnTable(Dictionary<string, string[]> table)
    {
        multiLanguageTable = table != null ? table : new Dictionary<string, string[]>();
        tablesLoaded = table != null;
    }

    public static string[] GetLanguageNames()
    {
        if (!tablesLoaded)
            ResolveLanguage();
        return languageNames;
    }

    public static string GetLanguage()
    {
        if (string.IsNullOrEmpty(selectedLanguage))
        {
            string fallback = languageNames != null && languageNames.Length > 0 ? languageNames[0] : ToolkitTexts.DefaultLanguage;
            selectedLanguage = PlayerPrefs.GetString(ToolkitTexts.LanguageKey, fallback);
            ActivateLanguage(selectedLanguage);
        }
        return selectedLanguage;
    }

    public static void SetLanguage(string name)
    {
        if (name == selectedLanguage)
            return;
        selectedLanguage = name;
        ActivateLanguage(name);
    }

    static void ResolveLanguage()
    {
        SetLanguage(PlayerPrefs.GetString(ToolkitTexts.LanguageKey, ToolkitTexts.DefaultLanguage));
    }

    public static bool IsActive()
    {
        return true;
    }

    static bool ActivateLanguage(string name)
    {
        if (!string.IsNullOrEmpty(name))
        {
            if (multiLanguageTable.Count == 0 && !LoadTables(name))
                return false;
            if (SelectLanguageColumn(name))
                return true;
            // A language the table has no column for may have a key = value file of its own.
            if (multiLanguageTable.Count > 0 && LoadKeyValueFile(name))
                return true;
        }
        if (singleLanguageTable.Count > 0)
            return true;
        multiLanguageTable.Clear();
        singleLanguageTable.Clear();
        // With the tables dropped, a later switch reads the resources again rather than finding
        // nothing for every language for the rest of the run.
        tablesLoaded = false;
        if (string.IsNullOrEmpty(name))
            PlayerPrefs.DeleteKey(ToolkitTexts.LanguageKey);
        return false;
    }

    static bool LoadTables(string name)
    {
        TextAsset table = null;
        if (!tablesLoaded)
            table = Resources.Load(ToolkitTexts.LocalizationTable, typeof(TextAsset)) as TextAsset;
        tablesLoaded = true;
        if (table != null && LoadCsvAsset(table))
            return true;
        return !string.IsNullOrEmpty(name) && LoadKeyValueFile(name);
    }

    static bool LoadKeyValueFile(string name)
    {
        TextAsset language = Resources.Load(name, typeof(TextAsset)) as TextAsset;
        if (language == null)
            return false;
        LoadKeyValueAsset(language);
        return true;
    }

    public static bool LoadCsvAsset(TextAsset asset)
    {
        var reader = new UITextReader(asset);
        BetterList<string> header = reader.ReadCsvRow();
        if (header == null || header.count < 2)
            return false;
        header[0] = ToolkitTexts.KeyColumn;
        languageNames = new string[header.count - 1];
        for (int i = 1; i < header.count; ++i)
            languageNames[i - 1] = header[i];
        multiLanguageTable.Clear();
        for (BetterList<string> row = header; row != null; row = reader.ReadCsvRow())
            AddCsvRow(row);
        return true;
    }

    static void AddCsvRow(BetterList<string> row)
    {
        if (row.count < 2)
            return;
        var values = new string[row.count - 1];
        for (int i = 1; i < row.count; ++i)
            values[i - 1] = row[i];
        try
        {
            multiLanguageTable.Add(row[0], values);
        }
        catch (Exception e)
        {
            Debug.LogError(string.Format(ToolkitTexts.DuplicateLocalizationKey, row[0], e.Message));
        }
    }

    public static void LoadKeyValueAsset(TextAsset asset)
    {
        InstallLanguage(asset.name, new UITextReader(asset).ReadKeyValues());
    }

    static bool SelectLanguageColumn(string name)
    {
        languageIndex = -1;
        string[] header;
        if (multiLanguageTable.Count == 0 || !multiLanguageTable.TryGetValue(ToolkitTexts.KeyColumn, out header))
            return false;
        for (int i = 0; i < header.Length; ++i)
        {
            if (header[i] != name)
                continue;
            singleLanguageTable.Clear();
            languageIndex = i;
            selectedLanguage = name;
            PlayerPrefs.SetString(ToolkitTexts.LanguageKey, name);
            UIScreenRoot.BroadcastToAll("OnLanguageChanged");
            return true;
        }
        return false;
    }

    public static void InstallLanguage(string name, Dictionary<string, string> table)
    {
        selectedLanguage = name;
        PlayerPrefs.SetString(ToolkitTexts.LanguageKey, name);
        singleLanguageTable = table != null ? table : new Dictionary<string, string>();
        tablesLoaded = false;
        languageIndex = -1;
        languageNames = new[] { name };
        UIScreenRoot.BroadcastToAll("OnLanguageChanged");
    }

    // The text of the key in the current language: a device-specific variant first, the key
    // itself when the table has none.
    public static string Get(string key)
    {
        if (!tablesLoaded)
            ResolveLanguage();
        if (key == null)
            return null;
        string device = key + ToolkitTexts.DeviceSuffix;
        string[] row;
        string text;
        if (languageIndex != -1 && multiLanguageTable.TryGetValue(device, out row))
        {
            if (languageIndex < row.Length)
                return row[languageIndex];
        }
        else if (singleLanguageTable.TryGetValue(device, out text))
            return text;
        if (languageIndex != -1 && multiLanguageTable.TryGetValue(key, out row))
            return languageIndex < row.Length ? row[languageIndex] : key;
        if (singleLanguageTable.TryGetValue(key, out text))
            return text;
        return key;
    }

    public static string Localize(string key)
    {
        return Get(key);
    }

    public static bool HasKey(string key)
    {
        if (!tablesLoaded)
            ResolveLanguage();
        if (key == null)
            return false;
        string device = key + ToolkitTexts.DeviceSuffix;
        return multiLanguageTable.ContainsKey(device) || singleLanguageTable.ContainsKey(device) ||
               multiLanguageTable.ContainsKey(key) || singleLanguageTable.ContainsKey(key);
    }
}
