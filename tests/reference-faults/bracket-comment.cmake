#[[ a bracket comment
set(x 1)
]]
set(y 2)
