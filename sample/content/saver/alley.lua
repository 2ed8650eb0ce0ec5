local windows = { 'a', 'b', 'c' }

function init(p)
  p:play_animation_on_layer('glow', 'lamp_glow')
  p:play_animation_on_layer('walk', 'cat')
  for _, name in ipairs(windows) do
    p:create_timer('flicker_' .. name, 0.5, 3.0)
  end
end

function update(p)
  for _, name in ipairs(windows) do
    local timer = 'flicker_' .. name
    if p:is_timer(timer) then
      p:fire_event(timer, 0.05)
      p:create_timer(timer, 0.5, 3.0)
    end
  end
end
