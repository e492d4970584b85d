set(name value)
