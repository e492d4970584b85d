-- A queue with two indices, so that taking is as cheap as putting.
local Queue = {}
Queue.__index = Queue

--[[ A long comment spans lines
     and ends at its own closer. ]]
function Queue.new()
  return setmetatable({ first = 1, last = 0, items = {} }, Queue)
end

function Queue:put(value)
  self.last = self.last + 1
  self.items[self.last] = value
end

function Queue:take()
  if self.first > self.last then return nil end
  local value = self.items[self.first]
  self.items[self.first] = nil
  self.first = self.first + 1
  return value
end

--[==[ A level of '=' lets ]] stand inside. ]==]
local q = Queue.new()
q:put("one"); q:put('two'); q:put([[three
lines]])
while true do
  local v = q:take()
  if not v then break end
  print(string.format("%q", v))
end
