-- The scene counts its completions.
local completions = 0
function ON_PUZZLE_COMPLETE(p)
  completions = completions + 1
  p:set_var('completed', '' .. completions)
end
