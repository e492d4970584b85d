# An inventory of parts, with symbols, %-literals and a here-document.
class Inventory
  KINDS = %w[bolt nut washer].freeze

  def initialize(counts = {})
    @counts = counts
  end

  def add(kind, n = 1)
    raise ArgumentError, %Q(unknown kind "#{kind}") unless KINDS.include?(kind.to_s)
    @counts[kind.to_sym] = @counts.fetch(kind.to_sym, 0) + n
  end

  def report
    <<~EOS
      Parts: #{@counts.size} kinds
      Most: #{@counts.max_by { |_, n| n }&.first}
    EOS
  end
end

=begin
A block comment: the lines up to =end.
=end
stock = Inventory.new(bolt: 3, nut: 4)
stock.add(:washer, 2)
puts stock.report
