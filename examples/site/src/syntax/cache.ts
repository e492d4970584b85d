// A cache that forgets its oldest entry when it is full.
export interface Entry<V> {
  readonly key: string;
  value: V;
}

/** Keeps at most `limit` entries, the newest last. */
export class Cache<V> {
  private entries = new Map<string, V>();

  constructor(private readonly limit: number = 16) {}

  get(key: string): V | undefined {
    const value = this.entries.get(key);
    if (value !== undefined) {
      this.entries.delete(key);
      this.entries.set(key, value);
    }
    return value;
  }

  put(key: string, value: V): void {
    this.entries.delete(key);
    if (this.entries.size >= this.limit) {
      const oldest = this.entries.keys().next().value as string;
      this.entries.delete(oldest);
    }
    this.entries.set(key, value);
  }

  describe(): string {
    return `${this.entries.size} of ${this.limit} entries: ` + [...this.entries.keys()].join(', ');
  }
}
