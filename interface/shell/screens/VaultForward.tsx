import { useNavigate } from '@tanstack/react-router';
import { useEffect } from 'react';

/** The old vault address: shows nothing and moves on to the settings, leaving no history entry. */
export function VaultForward() {
  const navigate = useNavigate();
  useEffect(() => {
    void navigate({ to: '/settings', replace: true });
  }, [navigate]);
  return null;
}
