ifeq ($(A),1) # a note
B = 1
endif
