import os
text = """if
not (* in *) -- x"""
if text: (* if *) return None -- in
self.items = [] # self.items
